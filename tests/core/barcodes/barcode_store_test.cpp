/*
 * Checks the barcodes attached to goods through the commands, the text file that stores them and a
 * restart that reads it back. Each test works on a fresh data folder; attach and detach change
 * both the file and the memory, and start() then drops the memory and loads the goods and the
 * barcodes anew. Refusals come back as messages, while a file that cannot be read or written makes
 * the commands throw. In either case the tests compare the file's bytes to show that nothing was
 * changed.
 */
#include "barcodes/barcode_commands.h"
#include "barcodes/barcode_file.h"
#include "files/file_storage.h"
#include "store/app_state.h"
#include "store/error.h"
#include "store/goods_file.h"
#include "support/data_folder_test.h"
#include "support/injected_fault.h"

#include <QDir>
#include <unistd.h>

namespace {

// Twelve digits weighted 1, 3, 1, 3 and so on give 20 + 3 * 23 = 89, and the last digit, 1, brings
// that to 90.
const QString Milk = QStringLiteral("4006381333931");
// With eight digits the weights begin with 3: the first seven give 63, and 7 completes 70.
const QString Bread = QStringLiteral("73513537");
const QString Label = QStringLiteral("PLU-17");

// Three goods, the second deleted, over a folder of their own.
class BarcodeStoreTest : public DataFolderTest
{
protected:
    // Held by pointer so that start() can replace the whole state, as a new run of the program
    // would.
    std::unique_ptr<AppState> state;

    void SetUp() override
    {
        // It still takes up code 2: codes follow the position in the goods file, so the item after
        // it has code 3.
        GoodsItem deleted = goods(GoodsItem::DeletedMark, QStringLiteral("Кефир"));
        writeGoods({goods(QStringLiteral("Молочное"), QStringLiteral("Молоко")), deleted,
                    goods(QStringLiteral("Хлеб"), QStringLiteral("Батон"))});
        start();
    }

    // The program's start over the folder: the goods, then the barcodes. The problem it reports.
    std::optional<QString> start()
    {
        // The old state goes first, so whatever a test finds afterwards was read from the files.
        // Goods are loaded before barcodes.
        state = std::make_unique<AppState>(dir.path(), fileStorage(dir.path()));
        EXPECT_TRUE(state->storage().loadGoods(*state));
        return state->storage().loadBarcodes();
    }

    // Empty when the barcode was attached, otherwise the message for the user. A file that cannot
    // be written or is damaged throws SkladixError instead.
    std::optional<QString> attach(qint32 code, const QString& barcode)
    {
        return barcodes::attach(*state, code, barcode);
    }

    QByteArray file() const { return readFile(barcodefile::FileName); }
};

} // namespace

TEST_F(BarcodeStoreTest, AttachedBarcodesAreFoundAfterTheNextStart)
{
    EXPECT_EQ(attach(3, Bread), std::nullopt);
    EXPECT_EQ(attach(1, Milk), std::nullopt);
    EXPECT_EQ(attach(1, Label), std::nullopt);
    // Attached in the order 3, 1, 1 but written by ascending code, one pair of code and barcode to
    // a line.
    EXPECT_EQ(file(), "SKLXBARCODES 1\n1 4006381333931\n1 PLU-17\n3 73513537\n");

    EXPECT_EQ(start(), std::nullopt);
    EXPECT_EQ(barcodes::lookup(*state, Milk), 1);
    EXPECT_EQ(barcodes::lookup(*state, Label), 1);
    EXPECT_EQ(barcodes::lookup(*state, Bread), 3);
    EXPECT_EQ(barcodes::lookup(*state, QStringLiteral("96385074")), std::nullopt);
    EXPECT_EQ(barcodes::of(*state, 1), (std::vector<QString>{Milk, Label}));
    // Of several barcodes the label takes the first that of() lists; once Milk is detached below,
    // Label takes its place.
    EXPECT_EQ(barcodes::labelBarcode(*state, 1), Milk);
    EXPECT_EQ(barcodes::labelBarcode(*state, 3), Bread);

    barcodes::detach(*state, Milk);
    EXPECT_EQ(start(), std::nullopt);
    EXPECT_EQ(barcodes::lookup(*state, Milk), std::nullopt);
    EXPECT_EQ(barcodes::of(*state, 1), std::vector<QString>{Label});
    EXPECT_EQ(barcodes::labelBarcode(*state, 1), Label);
}

TEST_F(BarcodeStoreTest, RefusesWhatIsNoBarcodeOrBelongsElsewhere)
{
    ASSERT_EQ(attach(1, Milk), std::nullopt);
    const QByteArray before = file();
    // In order: a wrong check digit (2 where the sum asks for 1), a barcode another item has, one
    // this item already has, characters that are not allowed, the deleted item, and a code beyond
    // the three goods.
    const std::pair<std::pair<qint32, QString>, QString> refused[] = {
        {{1, QStringLiteral("4006381333932")},
         QStringLiteral("Штрихкод 4006381333932 считан или набран с ошибкой: неверная контрольная цифра. "
                        "Отсканируйте или наберите его ещё раз")},
        {{3, Milk}, QStringLiteral("Штрихкод 4006381333931 уже привязан к товару «Молоко» (код 1)")},
        {{1, Milk}, QStringLiteral("Штрихкод 4006381333931 уже привязан к этому товару")},
        {{3, QStringLiteral("Молоко")},
         QStringLiteral("Штрихкод может содержать только латинские буквы, цифры и знаки, не больше 48, "
                        "без пробелов по краям")},
        {{2, Bread}, QStringLiteral("Товар с кодом 2 не найден")},
        {{4, Bread}, QStringLiteral("Товар с кодом 4 не найден")},
    };
    for (const auto& [input, message] : refused) {
        EXPECT_EQ(attach(input.first, input.second), message);
        EXPECT_EQ(file(), before);
    }
    EXPECT_EQ(barcodes::lookup(*state, Milk), 1);
}

// Lines of a deleted item are no damage: the file loads and the lookups pass over them. Attaching
// such a barcode to a live item moves it there, while the deleted item's other line stays in the
// file.
TEST_F(BarcodeStoreTest, DeletedGoodsHaveNoBarcodesAndGiveThemUp)
{
    // Written while the item was not yet deleted.
    writeFile(barcodefile::FileName, "SKLXBARCODES 1\n2 4006381333931\n2 73513537\n");
    ASSERT_EQ(start(), std::nullopt);
    EXPECT_EQ(barcodes::lookup(*state, Milk), std::nullopt);
    EXPECT_TRUE(barcodes::of(*state, 2).empty());

    EXPECT_EQ(attach(3, Milk), std::nullopt);
    EXPECT_EQ(barcodes::lookup(*state, Milk), 3);
    EXPECT_EQ(file(), "SKLXBARCODES 1\n2 73513537\n3 4006381333931\n");
}

// Code 9 is beyond the three goods, yet the file loads without a complaint.
TEST_F(BarcodeStoreTest, BarcodesOfCodesTheGoodsFileLacksAreNotFound)
{
    writeFile(barcodefile::FileName, "SKLXBARCODES 1\n9 4006381333931\n");
    ASSERT_EQ(start(), std::nullopt);
    EXPECT_EQ(barcodes::lookup(*state, Milk), std::nullopt);
    EXPECT_EQ(barcodes::labelBarcode(*state, 9), QString());
    // Item 3 has no barcode of its own and gets one made from its code: 2, the code in eleven
    // digits, and a check digit. The sum is 2 + 3 * 3 = 11, so the check digit is 9.
    EXPECT_EQ(barcodes::labelBarcode(*state, 3), QStringLiteral("2000000000039"));
}

TEST_F(BarcodeStoreTest, DamagedFileIsReportedAndNeverWrittenOver)
{
    const QString damaged = QStringLiteral(
        "Ошибка при загрузке штрихкодов: файл Barcodes.db повреждён или не прочитан полностью");
    // Each entry breaks one rule of the format. "Cut off" lacks just the final line break, which
    // is how a truncated last line is noticed, and 2147483648 is one more than a qint32 holds.
    const std::pair<const char*, QByteArray> cases[] = {
        {"no header", "1 4006381333931\n"},
        {"other version", "SKLXBARCODES 2\n"},
        {"cut off", "SKLXBARCODES 1\n1 4006381333931"},
        {"bad check digit", "SKLXBARCODES 1\n1 4006381333932\n"},
        {"twice", "SKLXBARCODES 1\n1 4006381333931\n3 4006381333931\n"},
        {"code zero", "SKLXBARCODES 1\n0 4006381333931\n"},
        {"leading zero", "SKLXBARCODES 1\n01 4006381333931\n"},
        {"code too big", "SKLXBARCODES 1\n2147483648 4006381333931\n"},
        {"no blank", "SKLXBARCODES 1\n14006381333931\n"},
        {"empty barcode", "SKLXBARCODES 1\n1 \n"},
        {"empty line", "SKLXBARCODES 1\n\n"},
        {"byte above ASCII", "SKLXBARCODES 1\n1 A\xC0\n"},
        {"empty", ""},
        {"random bytes", QByteArray(300, '\xFF')},
    };
    for (const auto& [name, bytes] : cases) {
        writeFile(barcodefile::FileName, bytes);
        EXPECT_EQ(start(), damaged) << name;
        // Nothing is taken from a damaged file, not even from its good lines: in "twice" the first
        // line alone would have given Milk to item 1.
        EXPECT_EQ(barcodes::lookup(*state, Milk), std::nullopt) << name;
        // Attaching has to fail here, since writing the file from an empty memory would wipe out
        // the barcodes that might still be recovered from it.
        EXPECT_THROW(attach(1, Bread), SkladixError) << name;
        EXPECT_EQ(file(), bytes) << name;
    }
}

TEST_F(BarcodeStoreTest, FifoOrFolderInItsPlaceIsReportedWithoutWaiting)
{
    // An ordinary open for reading would wait on a pipe without a writer, so it already counts
    // that start() returns.
    makeFifo(barcodefile::FileName);
    EXPECT_EQ(start(), QStringLiteral("Ошибка при загрузке штрихкодов: файл Barcodes.db повреждён или не "
                                      "прочитан полностью"));
    EXPECT_THROW(attach(1, Milk), SkladixError);
    ASSERT_TRUE(QFile::remove(path(barcodefile::FileName)));
    ASSERT_TRUE(QDir(dir.path()).mkdir(barcodefile::FileName));
    EXPECT_NE(start(), std::nullopt);
    EXPECT_THROW(attach(1, Milk), SkladixError);
    EXPECT_TRUE(QFileInfo(path(barcodefile::FileName)).isDir());
}

TEST_F(BarcodeStoreTest, FailedWriteChangesNeitherFileNorMemory)
{
    ASSERT_EQ(attach(1, Milk), std::nullopt);
    const QByteArray before = file();
    // The three steps of the write that can fail. Whichever it is, the old file must still be in
    // place and the memory must match it.
    for (const fileio::Call call : {fileio::Call::Write, fileio::Call::Sync, fileio::Call::Rename}) {
        {
            // The inner scope lifts the fault before the next one is set and before the file is
            // read below.
            InjectedFault fault(1, {ENOSPC, true}, call);
            EXPECT_THROW(attach(3, Bread), SkladixError);
            EXPECT_TRUE(fault.fired());
        }
        {
            InjectedFault fault(1, {EIO}, call);
            EXPECT_THROW(barcodes::detach(*state, Milk), SkladixError);
        }
        EXPECT_EQ(file(), before);
        EXPECT_EQ(barcodes::lookup(*state, Bread), std::nullopt);
        EXPECT_EQ(barcodes::lookup(*state, Milk), 1);
    }
    // Up to here the lookups asked the memory; the restart shows that the file on disk agrees.
    EXPECT_EQ(start(), std::nullopt);
    EXPECT_EQ(barcodes::lookup(*state, Milk), 1);
}
