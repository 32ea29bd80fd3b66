#pragma once

#include "reports/sales_series_texts.h"

#include <QString>

// The texts of the sales chart window; those the core needs as well are in sales_series_texts.h.
namespace charttexts {

// The item of the menu "Отчеты".
inline const QString Menu = QStringLiteral("График продаж");
inline const QString Title = QStringLiteral("Отчеты. График продаж");
inline const QString From = QStringLiteral("С");
inline const QString To = QStringLiteral("по");
inline const QString Build = QStringLiteral("Построить");
inline const QString Days = QStringLiteral("День");
// The currency text follows it.
inline const QString Amount = QStringLiteral("Сумма, ");

} // namespace charttexts
