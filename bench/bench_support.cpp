#include "bench/bench_support.h"

#include "store/goods_file.h"

#include <QFile>
#include <sys/resource.h>

GoodsItem benchGoods(int code, const QString& category)
{
    static const QString words[] = {QStringLiteral("Молоко"), QStringLiteral("Кефир"), QStringLiteral("Сыр"),
                                    QStringLiteral("Хлеб"),   QStringLiteral("Чай"),   QStringLiteral("Кофе"),
                                    QStringLiteral("Сахар"),  QStringLiteral("Соль")};
    const unsigned h = unsigned(code) * 2654435761u;
    GoodsItem item;
    item.Category = category;
    item.Code = QString::number(code);
    item.Name = words[h % 8] + u' ' + QString::number(h % 100000) + QStringLiteral(" шт");
    item.Qty = QString::number(h % 500);
    item.Showcase = QStringLiteral("Витрина ") + QString::number(h % 20);
    item.RetailPrice = QStringLiteral("12,5");
    item.WholesalePrice = QStringLiteral("11");
    item.PurchasePrice = QStringLiteral("9,75");
    item.Supplier = QStringLiteral("Поставщик ") + QString::number(h % 50);
    item.MinStock = QStringLiteral("3");
    return item;
}

void writeBenchGoods(const QString& folder, int count, const QString& category)
{
    QByteArray bytes;
    bytes.reserve(qsizetype(count) * goodsfile::RecordSize);
    for (int code = 1; code <= count; ++code)
        bytes += goodsfile::encodeRecord(benchGoods(code, category), code + 1);
    QFile file(folder + QStringLiteral("/Base.db"));
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(bytes);
}

double peakMemoryBytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) * 1024.0;
}
