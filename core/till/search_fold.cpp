#include "till/search_fold.h"

#include "store/cp1251.h"

#include <array>
#include <memory>

namespace searchfold {

namespace {

// A name's character no query can give: Gap parts the names, so it stands for nothing of a name.
constexpr char Foreign = '\x01';

// From each UTF-16 unit to its folded byte; 0 for a unit the code page does not hold.
struct FoldTable
{
    std::array<unsigned char, 0x10000> bytes{};

    FoldTable()
    {
        for (int b = 1; b < 256; ++b) {
            const char raw = char(b);
            const QString c = cp1251::decode(&raw, 1);
            if (c.size() != 1)
                continue;
            QChar lower = c.front().toLower();
            if (lower == u'ё')
                lower = u'е';
            const QByteArray folded = cp1251::encode(QString(lower));
            // A character whose lower case the code page lacks stays as it is.
            const unsigned char to =
                folded == "?" && lower != u'?' ? (unsigned char)(b) : (unsigned char)(folded.front());
            bytes[c.front().unicode()] = to;
        }
        bytes[u'?'] = '?';
    }
};

const FoldTable& table()
{
    static const auto folds = std::make_unique<FoldTable>();
    return *folds;
}

} // namespace

void appendName(QByteArray& out, QStringView name)
{
    const auto& bytes = table().bytes;
    const qsizetype at = out.size();
    out.resize(at + name.size());
    char* to = out.data() + at;
    for (const QChar c : name) {
        const unsigned char b = bytes[c.unicode()];
        *to++ = b == 0 ? Foreign : char(b);
    }
}

std::optional<QByteArray> query(QStringView text)
{
    const auto& bytes = table().bytes;
    QByteArray out(text.size(), Qt::Uninitialized);
    char* to = out.data();
    for (const QChar c : text) {
        const unsigned char b = bytes[c.unicode()];
        if (b == 0)
            return std::nullopt;
        *to++ = char(b);
    }
    return out;
}

} // namespace searchfold
