// Texts the window shows for input it cannot take.
#pragma once

#include <QString>

namespace qudrim::app {

// The title of every message about rejected input.
inline QString inputErrorTitle() { return QStringLiteral("输入有误"); }

}  // namespace qudrim::app
