#include "sales/price_filter.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QValidator>

namespace {

bool passes(QChar c)
{
    return (c >= u'0' && c <= u'9') || c == u',' || c == u'-';
}

// Typed keys: a dropped key must leave the text, and so its change notification, alone.
class PriceKeyFilter : public QObject
{
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        // Shortcuts (paste among them) and keys without a character are the edit's own business.
        if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
            return false;
        const QString text = key->text();
        if (text.size() != 1 || !text.at(0).isPrint())
            return false;
        if (text.at(0) == u'.') {
            static_cast<QLineEdit*>(watched)->insert(QStringLiteral(","));
            return true;
        }
        return !passes(text.at(0));
    }
};

// Text that arrives otherwise (paste, drop) gets the same treatment.
class PriceValidator : public QValidator
{
public:
    using QValidator::QValidator;

    State validate(QString& input, int& pos) const override
    {
        QString kept;
        int keptPos = 0;
        for (int i = 0; i < input.size(); ++i) {
            const QChar c = input.at(i) == u'.' ? QChar(u',') : input.at(i);
            if (!passes(c))
                continue;
            kept += c;
            if (i < pos)
                ++keptPos;
        }
        input = kept;
        pos = keptPos;
        return Acceptable;
    }
};

} // namespace

void installPriceFilter(QLineEdit& edit)
{
    edit.installEventFilter(new PriceKeyFilter(&edit));
    edit.setValidator(new PriceValidator(&edit));
}
