#include "components/mobile/skins/ComoboxSkin.h"

#include "components/mobile/events/MobileComboEvent.h"
#include "toolkit/AccessibleAs.h"
#include "toolkit/FocusMark.h"
#include "toolkit/SoftKeyboard.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {
constexpr int arrowWidth = 40;

// The box is what the keyboard stops at, so it is what a screen reader says: a combo box
// named by its form row's label (the combo is that label's buddy), else by its prompt,
// whose value is the choice shown. Its text display inside is only drawing.
class AccessibleComboBox : public QAccessibleWidget
{
public:
    explicit AccessibleComboBox(ComoboxSkin *box) : QAccessibleWidget(box, QAccessible::ComboBox) { }

    QString text(QAccessible::Text t) const override
    {
        const auto *box = static_cast<const ComoboxSkin *>(widget());
        if (t == QAccessible::Value)
            return box->text();
        const QString own = QAccessibleWidget::text(t);
        if ((t != QAccessible::Name && t != QAccessible::Description) || !own.isEmpty())
            return own;
        // The combo's row names it and says whether it is required or was refused.
        QString said;
        if (QWidget *combo = widget()->parentWidget()) {
            if (QAccessibleInterface *owner = QAccessible::queryAccessibleInterface(combo))
                said = owner->text(t);
        }
        return said.isEmpty() && t == QAccessible::Name ? box->prompt() : said;
    }
    int childCount() const override { return 0; }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
};

// Draws a downward chevron from (5, 9) through (12, 16) to (19, 9), which centres it across the 24
// pixels and leaves room for the round ends of the 3-pixel pen.
QPixmap arrowPixmap(const QColor &colour)
{
    QPixmap pixmap(24, 24);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(colour, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QPainterPath chevron;
    chevron.moveTo(5, 9);
    chevron.lineTo(12, 16);
    chevron.lineTo(19, 9);
    painter.drawPath(chevron);
    return pixmap;
}
} // namespace

ComoboxSkin::ComoboxSkin(QWidget *parent)
    : QWidget(parent), m_textDisplay(new QLineEdit(this)), m_arrowImage(new QLabel(this))
{
    accessibleAs<ComoboxSkin, AccessibleComboBox>();
    setObjectName(QStringLiteral("inputBox"));
    SoftKeyboard::setSuppressed(this);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);

    m_textDisplay->setObjectName(QStringLiteral("textDisplay"));
    m_textDisplay->setFrame(false);
    // The skin draws the box; the text display is only the text.
    m_textDisplay->setStyleSheet(
        QStringLiteral("QLineEdit { border: none; background: transparent; padding: 0; }"));
    m_textDisplay->setReadOnly(true);
    m_textDisplay->setFocusPolicy(Qt::NoFocus);
    m_textDisplay->setContextMenuPolicy(Qt::NoContextMenu);
    SoftKeyboard::setSuppressed(m_textDisplay);
    m_textDisplay->setInputMethodHints(Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase);
    // Taps go to the box itself, wherever they land on it.
    m_textDisplay->setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(m_textDisplay, &QLineEdit::textChanged, this, [this](const QString &text) {
        updateState();
        Q_EMIT textChanged(text);
    });

    m_arrowImage->setObjectName(QStringLiteral("arrowImage"));
    m_arrowImage->setAlignment(Qt::AlignCenter);
    m_arrowImage->setPixmap(arrowPixmap(palette().color(QPalette::WindowText)));
    m_arrowImage->setAttribute(Qt::WA_TransparentForMouseEvents);

    m_styles = {{QStringLiteral("borderVisible"), true},
        {QStringLiteral("borderColor"), QColor(0x69, 0x69, 0x69)}, {QStringLiteral("borderAlpha"), 1.0},
        {QStringLiteral("paddingLeft"), 8}, {QStringLiteral("paddingTop"), 4},
        // The right inset keeps the text clear of the drop arrow drawn over that end.
        {QStringLiteral("paddingRight"), 8 + arrowWidth}, {QStringLiteral("paddingBottom"), 4}};
    m_paddingChanged = true;
    commitProperties();
    updateState();
}

QString ComoboxSkin::text() const
{
    return m_textDisplay->text();
}

void ComoboxSkin::setText(const QString &text)
{
    m_textDisplay->setText(text);
    // Setting the text leaves the cursor at its end, which would scroll a long label to its tail;
    // position 0 shows its beginning.
    m_textDisplay->setCursorPosition(0);
}

void ComoboxSkin::setPrompt(const QString &prompt)
{
    m_prompt = prompt;
    if (m_promptDisplay) {
        m_promptDisplay->setText(prompt);
        updateGeometry();
    }
    updateState();
}

void ComoboxSkin::setStyle(const QString &name, const QVariant &value)
{
    m_styles.insert(name, value);
    // An empty name or "styleName" counts as a change of the paddings too, so they are read again
    // from the hash.
    if (name.isEmpty() || name == QStringLiteral("styleName") || name.startsWith(QStringLiteral("padding")))
        m_paddingChanged = true;
    layoutParts();
    update();
    // Several padding changes in a row share one queued commit: the pending flag holds back a
    // second call until commitProperties clears it.
    if (m_paddingChanged && !m_commitPending) {
        m_commitPending = true;
        QMetaObject::invokeMethod(this, &ComoboxSkin::commitProperties, Qt::QueuedConnection);
    }
}

void ComoboxSkin::commitProperties()
{
    m_commitPending = false;
    if (!m_paddingChanged)
        return;
    m_paddingChanged = false;
    const QMargins padding(m_styles.value(QStringLiteral("paddingLeft")).toInt(),
        m_styles.value(QStringLiteral("paddingTop")).toInt(),
        m_styles.value(QStringLiteral("paddingRight")).toInt(),
        m_styles.value(QStringLiteral("paddingBottom")).toInt());
    if (m_textDisplay->textMargins() != padding)
        m_textDisplay->setTextMargins(padding);
    if (m_promptDisplay && m_promptDisplay->contentsMargins() != padding)
        m_promptDisplay->setContentsMargins(padding);
}

bool ComoboxSkin::borderVisible() const
{
    return m_styles.value(QStringLiteral("borderVisible")).toBool();
}

void ComoboxSkin::updateState()
{
    const bool withPrompt = !m_prompt.isEmpty() && m_textDisplay->text().isEmpty();
    QString state = isEnabled() ? QStringLiteral("normal") : QStringLiteral("disabled");
    if (withPrompt)
        state += QStringLiteral("WithPrompt");

    if (withPrompt && !m_promptDisplay) {
        // Made after the text display and raised, so it is drawn above it.
        m_promptDisplay = new QLabel(m_prompt, this);
        m_promptDisplay->setObjectName(QStringLiteral("promptDisplay"));
        m_promptDisplay->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_promptDisplay->setContentsMargins(m_textDisplay->textMargins());
        // A long prompt in a phone's narrow box, or in large type, goes on over the next
        // line, and the box grows to hold it (heightForWidth), rather than being cut off.
        m_promptDisplay->setWordWrap(true);
        m_promptDisplay->raise();
        m_arrowImage->raise();
        m_promptDisplay->show();
        updateGeometry();
    } else if (!withPrompt && m_promptDisplay) {
        delete m_promptDisplay;
        m_promptDisplay = nullptr;
        updateGeometry();
    }

    // The disabled states ("disabledStates") draw everything at half opacity.
    if (!isEnabled()) {
        if (!graphicsEffect()) {
            auto *effect = new QGraphicsOpacityEffect(this);
            effect->setOpacity(0.5);
            setGraphicsEffect(effect);
        }
    } else if (graphicsEffect()) {
        setGraphicsEffect(nullptr);
    }

    layoutParts();
    if (state != m_state) {
        m_state = state;
        Q_EMIT currentStateChanged(m_state);
    }
}

void ComoboxSkin::layoutParts()
{
    const int inset = borderVisible() ? 1 : 0;
    const QRect inner = rect().adjusted(inset, inset, -inset, -inset);
    m_textDisplay->setGeometry(inner);
    // QRect::right() is the last column inside the rectangle, hence the + 1. In a bordered box 240
    // wide, inner spans columns 1 to 238, and the arrow starts at 238 - 40 + 1 = 199 and ends at
    // 238.
    m_arrowImage->setGeometry(inner.right() - arrowWidth + 1, inner.top(), arrowWidth, inner.height());
    if (m_promptDisplay)
        m_promptDisplay->setGeometry(inner);
}

void ComoboxSkin::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutParts();
}

void ComoboxSkin::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::EnabledChange)
        updateState();
}

void ComoboxSkin::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const int inset = borderVisible() ? 1 : 0;
    painter.fillRect(rect().adjusted(inset, inset, -inset, -inset), palette().color(QPalette::Base));
    if (property("invalid").toBool()) {
        // Refused by a validator: a red border whatever the border styles say.
        painter.setPen(QPen(QColor(0xc6, 0x28, 0x28), 2));
        painter.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
        return;
    }
    if (hasFocus() && FocusMark::isMarked(this)) {
        // The keyboard's focus: the amber ring of every focused control (touch.qss).
        painter.setPen(QPen(QColor(0xff, 0x8f, 0x00), 3));
        painter.drawRect(QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5));
        return;
    }
    if (!borderVisible())
        return;
    QColor border = m_styles.value(QStringLiteral("borderColor")).value<QColor>();
    border.setAlphaF(qBound(0.0, m_styles.value(QStringLiteral("borderAlpha")).toDouble(), 1.0));
    // The shadow: a faint line inside the top edge, as if the box were pressed in.
    QColor shadow(0, 0, 0, int(40 * border.alphaF()));
    painter.setPen(shadow);
    painter.drawLine(1, 1, width() - 2, 1);
    painter.setPen(border);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void ComoboxSkin::mousePressEvent(QMouseEvent *event)
{
    // Accepting the press makes this widget the receiver of the matching release; other buttons
    // are left to the parent.
    event->setAccepted(isEnabled() && event->button() == Qt::LeftButton);
}

void ComoboxSkin::mouseReleaseEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    // A finger that slides off the box before lifting makes no tap.
    if (event->button() != Qt::LeftButton || !rect().contains(at) || !isEnabled())
        return QWidget::mouseReleaseEvent(event);
    if (m_arrowImage->geometry().contains(at)) {
        // The event lives on the stack, so a slot may use the pointer only while the signal is
        // being delivered and must not keep it.
        MobileComboEvent display(MobileComboEvent::ListDisplayEvent);
        MobileComboEvent::dispatch(this, display);
        Q_EMIT listDisplayEvent(&display);
    }
    // A tap on the arrow is also an ordinary tap on the box.
    Q_EMIT tapped();
}

void ComoboxSkin::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    const bool opens = (event->modifiers() == Qt::NoModifier
                           && (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_F4))
        || (event->modifiers() == Qt::KeypadModifier && key == Qt::Key_Enter)
        || (event->modifiers() == Qt::AltModifier && key == Qt::Key_Down);
    if (!opens || !isEnabled())
        return QWidget::keyPressEvent(event);
    Q_EMIT tapped();
}

QSize ComoboxSkin::sizeHint() const
{
    // The extra 2 makes room for the border's pixel above and below the text; the height never
    // goes under 48.
    return {240, qMax(48, m_textDisplay->sizeHint().height() + 2)};
}

bool ComoboxSkin::hasHeightForWidth() const
{
    return m_promptDisplay != nullptr;
}

int ComoboxSkin::heightForWidth(int width) const
{
    const int line = sizeHint().height();
    if (!m_promptDisplay)
        return line;
    const int inset = borderVisible() ? 2 : 0;
    return qMax(line, m_promptDisplay->heightForWidth(width - inset) + inset);
}

QSize ComoboxSkin::minimumSizeHint() const
{
    return {arrowWidth * 2, 48};
}
