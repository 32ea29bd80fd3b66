#pragma once

#include <QString>

// Which of the three prices is meant; the order of the main window's price-type selector.
enum PriceType : int { RetailPriceType = 0, WholesalePriceType = 1, PurchasePriceType = 2 };

// One goods item. Every slot is a text of at most 50 characters; numbers are converted where used.
struct GoodsItem
{
    static constexpr qsizetype SlotChars = 50;
    static inline const QString DeletedMark = QStringLiteral("_del");

    QString Category; // "_del" marks a deleted item
    QString Code;     // decimal text of the item's index in the table
    QString Name;
    QString Qty;
    QString Showcase;
    QString RetailPrice;
    QString WholesalePrice;
    QString PurchasePrice;
    QString Supplier;
    QString MinStock;

    const QString& price(int priceType) const
    {
        switch (priceType) {
        case WholesalePriceType:
            return WholesalePrice;
        case PurchasePriceType:
            return PurchasePrice;
        default:
            return RetailPrice;
        }
    }

    bool operator==(const GoodsItem&) const = default;
};
