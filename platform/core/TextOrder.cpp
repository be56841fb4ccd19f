/*
 * Ranks two texts by trying each as a number first, so "9" comes before "10".
 */
#include "platform/core/TextOrder.h"

#include <cmath>

namespace platform {

bool ReadsAsNumber(const QString& text, double* value) {
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    // Written even on failure: "abc" gives 0, "inf" an infinity with a false result.
    if (value) *value = v;
    return ok && std::isfinite(v);
}

int GenericCompare(const QString& a, const QString& b) {
    double x = 0, y = 0;
    const bool aNumber = ReadsAsNumber(a, &x), bNumber = ReadsAsNumber(b, &y);
    if (aNumber && bNumber) return x < y ? -1 : (x > y ? 1 : 0);
    if (aNumber != bNumber) return aNumber ? -1 : 1;
    const int cmp = QString::compare(a, b);
    return cmp < 0 ? -1 : (cmp > 0 ? 1 : 0);
}

// Goes through QString because a UTF-8 character may span several bytes.
std::string Capitals(const std::string& utf8) { return QString::fromStdString(utf8).toUpper().toStdString(); }

}  // namespace platform
