#pragma once
// Log categories of the services. No secret (password, token, the
// Authorization header, a login body) is ever written to them.
#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcPreferences)
Q_DECLARE_LOGGING_CATEGORY(lcSecureStore)
Q_DECLARE_LOGGING_CATEGORY(lcSession)
