# Warnings everywhere; money values depend on exact IEEE evaluation order, so
# no contraction into fused multiply-adds and no fast-math.
add_compile_options(-Wall -Wextra -Wpedantic -ffp-contract=off -fno-fast-math)

if(LUMIVO_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# libFuzzer comes with clang; the libraries get its coverage hooks, and
# each fuzz target links the fuzzer's own main.
if(LUMIVO_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "LUMIVO_FUZZ needs clang: -DCMAKE_CXX_COMPILER=clang++-16")
  endif()
  # No fake stack for use-after-return: frames left behind by thrown
  # exceptions pile up in it, and within minutes most of a run's time goes
  # to finding a free fake frame.
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined -fsanitize-address-use-after-return=never)
  add_link_options(-fsanitize=address,undefined)
endif()

find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  set(CMAKE_CXX_COMPILER_LAUNCHER ${CCACHE_PROGRAM})
endif()
