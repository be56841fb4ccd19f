#include "platform/core/TextOrder.h"

namespace platform {

bool ReadsAsNumber(const QString& text, double* value) {
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (value) *value = v;
    return ok;
}

int GenericCompare(const QString& a, const QString& b) {
    double x = 0, y = 0;
    if (ReadsAsNumber(a, &x) && ReadsAsNumber(b, &y)) return x < y ? -1 : (x > y ? 1 : 0);
    const int cmp = QString::compare(a, b);
    return cmp < 0 ? -1 : (cmp > 0 ? 1 : 0);
}

}  // namespace platform
