// Every screen on a phone whose user asked for everything twice as large (QT_SCALE_FACTOR=2
// on a 720×1280 panel: 360×640 to the layouts, text drawn at twice its pixels): no label or
// button shows less than its whole text, and nothing sticks out past the window's edge.
#include "OffscreenScreen.h"
#include "ScreenWalk.h"

#include "util/CustomRuntimeDPIProvider.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QLabel>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

namespace {
QString describe(QWidget *widget, const QString &text)
{
    return QStringLiteral("%1 %2 \"%3\"")
        .arg(QString::fromLatin1(widget->metaObject()->className()), widget->objectName(), text);
}

// Whether a widget lies where a scroll area can bring it into view.
bool scrolls(QWidget *widget)
{
    for (QWidget *up = widget->parentWidget(); up; up = up->parentWidget()) {
        if (qobject_cast<QAbstractScrollArea *>(up))
            return true;
    }
    return false;
}

// Texts shown with less room than they need, and controls partly outside the window.
QStringList cutTexts(QWidget *window)
{
    QStringList faults;
    const QRect inWindow = window->rect();
    for (QWidget *widget : window->findChildren<QWidget *>()) {
        if (!widget->isVisible() || widget->width() <= 0)
            continue;
        QString text;
        int room = 0;
        if (auto *label = qobject_cast<QLabel *>(widget)) {
            // Rich text is measured by its own layout. A single line of plain text has to fit
            // its label.
            if (label->text().isEmpty() || Qt::mightBeRichText(label->text()))
                continue;
            // A wrapped label needs the height of its lines at its width, or its last lines are
            // cut off (one that is itself the content of a scroll area shows them).
            if (label->wordWrap()) {
                const int needed = label->heightForWidth(label->width());
                const auto *area = label->parentWidget()
                    ? qobject_cast<QAbstractScrollArea *>(label->parentWidget()->parentWidget())
                    : nullptr;
                if (needed > label->height() && !(area && area->viewport() == label->parentWidget()))
                    faults << describe(widget, label->text())
                            + QStringLiteral(": %1 high, needs %2").arg(label->height()).arg(needed);
                continue;
            }
            text = label->text();
            room = label->contentsRect().width() - 2 * label->margin() - qMax(0, label->indent());
        } else if (auto *button = qobject_cast<QAbstractButton *>(widget)) {
            // A button that shows only its icon keeps its text for a screen reader.
            const auto *tool = qobject_cast<QToolButton *>(button);
            if (button->text().isEmpty() || (tool && tool->toolButtonStyle() == Qt::ToolButtonIconOnly))
                continue;
            text = button->text();
            // A button narrower than it asks for cuts its text.
            if (button->width() < button->sizeHint().width())
                faults << describe(widget, text)
                        + QStringLiteral(": %1 wide, needs %2")
                              .arg(button->width())
                              .arg(button->sizeHint().width());
            continue;
        } else {
            continue;
        }
        const int needed = widget->fontMetrics().horizontalAdvance(text);
        if (needed > room)
            faults << describe(widget, text) + QStringLiteral(": room %1, needs %2").arg(room).arg(needed);
        const QRect at(widget->mapTo(window, QPoint(0, 0)), widget->size());
        if (!scrolls(widget) && !inWindow.contains(at))
            faults << describe(widget, text) + QStringLiteral(": outside the window");
    }
    return faults;
}
} // namespace

class LargeTextTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<ScreenWalk> f;

private Q_SLOTS:
    void init() { f = std::make_unique<ScreenWalk>(); }
    void cleanup() { f.reset(); }

    void wholeTextsOnAPhoneAtTwiceTheSize_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<QSize>("window");
        for (const QString &what : ScreenWalk::stops()) {
            QTest::addRow("%s, upright", qPrintable(what)) << what << QSize(360, 640);
            QTest::addRow("%s, on its side", qPrintable(what)) << what << QSize(640, 360);
        }
    }
    void wholeTextsOnAPhoneAtTwiceTheSize()
    {
        QFETCH(QString, what);
        QFETCH(QSize, window);
        QCOMPARE(f->app->window()->devicePixelRatio(), 2.0);
        f->app->window()->resize(window);
        QCoreApplication::processEvents();
        QVERIFY(f->open(what));
        // Item views and pop-ups place themselves again a moment after a resize.
        QCoreApplication::processEvents();
        const QStringList faults = cutTexts(f->app->window());
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("\n  "))));
    }
};

int main(int argc, char **argv)
{
    QTemporaryDir dir;
    if (!useOffscreenScreen(dir, R"({"name": "phone", "x": 0, "y": 0, "width": 720, "height": 1280,
                                    "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1})"))
        return 1;
    qputenv("QT_SCALE_FACTOR", "2");
    CustomRuntimeDPIProvider::apply(); // as the program starts

    QApplication app(argc, argv);
    LargeTextTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_largetext.moc"
