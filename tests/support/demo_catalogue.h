#pragma once
// The demo back-office's sample catalogue: one store with its price table,
// three products (one with quantity prices), photos and company logos, and
// the demo login (registration number 1, password "demo").

namespace lumivo::testing {

class FakeBackoffice;

// Products: 7891000100103 (with quantity prices and a photo), 7891000100202
// (neither), 7891000100301 (a photo, no quantity prices), 7891000100400 (a
// 60-character description at R$ 1.234.567,89, quantity prices, no photo).
// Needs a QGuiApplication (the pictures are drawn).
void fillDemoCatalogue(FakeBackoffice& server);

}  // namespace lumivo::testing
