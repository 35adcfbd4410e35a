// Names in every script in the list lines and labels: a text that reads from right to left
// starts at the right of its room, a Latin one at the left, and a mixed text keeps the order it
// was written in (a Hebrew name, then a Latin company, reads from the right: the name first).
#include "components/mobile/MobileComboBox.h"
#include "components/mobile/MobileComboItemDelegate.h"
#include "model/HomeAction.h"
#include "model/ObservableListModel.h"
#include "model/VelquorModel.h"
#include "toolkit/TextDirection.h"
#include "toolkit/TextLabel.h"
#include "view/HomeActionDelegate.h"
#include "view/ManagementRowDelegate.h"
#include "view/callbacks/CallBackDisplay.h"
#include "view/callbacks/CallBackLines.h"
#include "view/callbacks/HistoryRendrer.h"
#include "vo/CallBackVo.h"
#include "vo/ProductVo.h"

#include <QPainter>
#include <QStandardItemModel>
#include <QtTest>

namespace {
const QSize lineSize(640, 64);

// Columns of `image` that hold ink (text, not the light backgrounds, frames and rules) within
// [from, to); first and last, or {-1, -1} for none.
std::pair<int, int> inkColumns(const QImage &image, int from, int to)
{
    int first = -1;
    int last = -1;
    for (int x = from; x < to; ++x) {
        for (int y = 0; y < image.height(); ++y) {
            if (qGray(image.pixel(x, y)) < 128) {
                if (first < 0)
                    first = x;
                last = x;
                break;
            }
        }
    }
    return {first, last};
}
} // namespace

class TextDirectionTest : public QObject
{
    Q_OBJECT

    // The text drawn where it is shown, on a white line; `room` is where the text may go.
    QImage render(const QString &where, const QString &text, QRect *room)
    {
        const bool history = where.startsWith(u"history");
        const QSize size = history ? QSize(lineSize.width(), HistoryRendrer::rowHeight) : lineSize;
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::white);
        QStandardItemModel items(1, 1);
        const QModelIndex index = items.index(0, 0);
        QStyleOptionViewItem option;
        option.rect = QRect(QPoint(0, 0), size);
        option.font = QApplication::font();
        option.palette = QApplication::palette();
        option.state = QStyle::State_Enabled;
        QPainter painter(&image);
        if (where == u"callback line") {
            items.setData(index, text, CallBackLines::ContactNameRole);
            items.setData(index, QString(), CallBackLines::DueTextRole);
            CallBackDisplay(nullptr).paint(&painter, option, index);
            // The name's column: the left part of the line, up to the due time's tab stop.
            *room = QRect(20, 0, qMin((lineSize.width() - 40) / 2, 380) - 16, lineSize.height());
        } else if (where == u"management row") {
            items.setData(index, text, Qt::DisplayRole);
            ManagementRowDelegate(nullptr).paint(&painter, option, index);
            *room = QRect(QPoint(0, 0), lineSize).adjusted(24, 8, -24, -8);
        } else if (where == u"home tile") {
            const HomeAction action{text, QString(), QString()};
            items.setData(index, QVariant::fromValue(action), ObservableListModel::RecordRole);
            HomeActionDelegate().paint(&painter, option, index);
            *room = HomeActionDelegate::layOut(action, option.rect, option.font).title;
        } else if (history) {
            // A row of a contact's history, of which only the room of the text counts: the
            // other lines of the row are drawn too.
            auto product = std::make_shared<ProductVo>();
            product->setProductID(5);
            product->setProduct_name(where == u"history product" ? text : u"Widget"_qs);
            VelquorModel::getInstance()->allGroupProducts()->setRecords({product});
            CallBackVo callback;
            callback.setProduct_id(5);
            callback.setDetails(where == u"history details" ? text : QString());
            items.setData(index, QVariant::fromValue(static_cast<QObject *>(&callback)),
                ObservableListModel::RecordRole);
            const HistoryRendrer rows;
            rows.paint(&painter, option, index);
            const HistoryRendrer::RowLayout row = rows.layOut(&callback, option.rect, option.font);
            *room = where == u"history product" ? row.productNameRect : row.detailsRect;
            painter.end();
            QImage only(size, QImage::Format_RGB32);
            only.fill(Qt::white);
            QPainter(&only).drawImage(*room, image, *room);
            return only;
        } else if (where == u"pick list row") {
            items.setData(index, text, Qt::DisplayRole);
            MobileComboItemDelegate().paint(&painter, option, index);
            *room = option.rect;
        } else {
            painter.end();
            TextLabel label;
            label.setText(text);
            // As the details and the bubbles show them: wrapped, from the top.
            label.setWordWrap(where == u"wrapped label");
            label.setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            label.resize(lineSize);
            label.setStyleSheet(QStringLiteral("background: white; color: black;"));
            label.render(&image);
            *room = QRect(QPoint(0, 0), lineSize);
        }
        return image;
    }

private Q_SLOTS:
    void namesReadFromWhereTheyStart_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("first"); // what of the text reads first
        QTest::addColumn<bool>("fromTheRight");
        const QString hebrew = QStringLiteral("\u05d3\u05d5\u05d3 \u05dc\u05d5\u05d9");
        const QString arabic = QStringLiteral("\u0644\u064a\u0644\u0649 \u062d\u062f\u0627\u062f");
        for (const char *where : {"callback line", "management row", "home tile", "pick list row", "label",
                 "wrapped label", "history product", "history details"}) {
            const QString w = QString::fromLatin1(where);
            QTest::newRow(qPrintable(w + QStringLiteral(", Latin")))
                << w << u"Anna Meyer"_qs << u"Anna Meyer"_qs << false;
            QTest::newRow(qPrintable(w + QStringLiteral(", Arabic"))) << w << arabic << arabic << true;
            QTest::newRow(qPrintable(w + QStringLiteral(", Hebrew"))) << w << hebrew << hebrew << true;
            QTest::newRow(qPrintable(w + QStringLiteral(", Hebrew name, Latin company")))
                << w << hebrew + u" (Acme Ltd)"_qs << hebrew << true;
            QTest::newRow(qPrintable(w + QStringLiteral(", Latin company, Hebrew name")))
                << w << u"Acme Ltd: "_qs + hebrew << u"Acme Ltd"_qs << false;
            // The program's sentence naming a user's name: the sentence keeps its direction and
            // the name its place in it.
            const QString named = TextDirection::isolated(hebrew);
            QTest::newRow(qPrintable(w + QStringLiteral(", a sentence naming a Hebrew name")))
                << w << named + u" is registred for do not disturb !"_qs << named << false;
        }
    }
    // What reads first lies at the edge the text starts from, drawn as it is on its own.
    void namesReadFromWhereTheyStart()
    {
        QFETCH(QString, where);
        QFETCH(QString, text);
        QFETCH(QString, first);
        QFETCH(bool, fromTheRight);
        QRect room;
        const QImage whole = render(where, text, &room);
        const QImage alone = render(where, first, &room);
        const auto [left, right] = inkColumns(alone, room.left(), room.right() + 1);
        QVERIFY(left >= 0);
        // At the start of the room: a few pixels of a glyph's side bearing at most.
        if (fromTheRight)
            QVERIFY2(room.right() - right <= 6 && left - room.left() > 40,
                qPrintable(QStringLiteral("ink %1..%2 in %3..%4")
                               .arg(left)
                               .arg(right)
                               .arg(room.left())
                               .arg(room.right())));
        else
            QVERIFY2(left - room.left() <= 6,
                qPrintable(QStringLiteral("ink %1..%2 in %3..%4")
                               .arg(left)
                               .arg(right)
                               .arg(room.left())
                               .arg(room.right())));
        // The whole text draws its first part where that part alone goes: nothing of the rest
        // came before it.
        const QImage part = alone.copy(left, 0, right - left + 1, alone.height());
        QCOMPARE(whole.copy(left, 0, right - left + 1, whole.height()), part);
    }

    void directionOfTheFirstLetter_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("rightToLeft");
        QTest::newRow("Latin") << u"Anna"_qs << false;
        QTest::newRow("Hebrew") << u"\u05d3\u05d5\u05d3"_qs << true;
        QTest::newRow("digits, then Arabic") << u"12 \u0644\u064a"_qs << true;
        QTest::newRow("Latin, then Hebrew") << u"Acme \u05d3\u05d5\u05d3"_qs << false;
        QTest::newRow("no letter") << u"+47 22"_qs << false;
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("a sentence naming a Hebrew name")
            << TextDirection::isolated(u"\u05d3\u05d5\u05d3"_qs) + u" is registred"_qs << false;
        QTest::newRow("a sentence naming an Arabic name")
            << u"Are you sure want to delete  Employee -"_qs + TextDirection::isolated(u"\u0644\u064a"_qs)
            << false;
    }
    void directionOfTheFirstLetter()
    {
        QFETCH(QString, text);
        QFETCH(bool, rightToLeft);
        QCOMPARE(TextDirection::of(text), rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    }

    // Only a name with right-to-left letters is set apart: others stay as typed.
    void onlyRightToLeftNamesAreIsolated_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("isolated");
        QTest::newRow("Latin") << u"Dan Dnd"_qs << false;
        QTest::newRow("Latin with accents") << u"\u00c5se \u00d8deg\u00e5rd"_qs << false;
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("Hebrew") << u"\u05d3\u05d5\u05d3"_qs << true;
        QTest::newRow("Latin, then Arabic") << u"Acme \u0644\u064a"_qs << true;
    }
    void onlyRightToLeftNamesAreIsolated()
    {
        QFETCH(QString, name);
        QFETCH(bool, isolated);
        const QString shown = TextDirection::isolated(name);
        QCOMPARE(shown == name, !isolated);
        if (isolated)
            QCOMPARE(shown, QChar(0x2068) + name + QChar(0x2069));
    }
};

QTEST_MAIN(TextDirectionTest)
#include "tst_textdirection.moc"
