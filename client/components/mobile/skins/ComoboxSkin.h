#pragma once

#include <QColor>
#include <QHash>
#include <QVariant>
#include <QWidget>

class MobileComboEvent;
class QLabel;
class QLineEdit;

// The look of a MobileComboBox's input box: a background with a fill, a border with a
// shadow, the text display, a prompt label and a drop-arrow image.
//
// States: "normal", "disabled", "normalWithPrompt" and "disabledWithPrompt". The
// prompt shows while there is a prompt and no text; its label exists only then, above
// the text display. Disabled states draw the whole box at half opacity.
//
// Styles (setStyle): "borderVisible" (bool, default true), "borderColor", "borderAlpha"
// (0 to 1), and "paddingLeft", "paddingTop", "paddingRight", "paddingBottom", which go to
// the text display and the prompt in the next properties pass after a change. The drop
// arrow is drawn over the right end of the text display; the default right padding keeps
// the text clear of it.
class ComoboxSkin : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(QString currentState READ currentState NOTIFY currentStateChanged)

public:
    explicit ComoboxSkin(QWidget *parent = nullptr);

    QString text() const;
    void setText(const QString &text);

    QString prompt() const { return m_prompt; }
    void setPrompt(const QString &prompt);

    QString currentState() const { return m_state; }

    QVariant style(const QString &name) const { return m_styles.value(name); }
    void setStyle(const QString &name, const QVariant &value);

    QLineEdit *textDisplay() const { return m_textDisplay; }
    // Only in the states with a prompt; nullptr otherwise.
    QLabel *promptDisplay() const { return m_promptDisplay; }
    QLabel *arrowImage() const { return m_arrowImage; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // As tall as a prompt wrapped at that width needs; one line's height otherwise.
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

Q_SIGNALS:
    void textChanged(const QString &text);
    void currentStateChanged(const QString &state);
    // The drop arrow was tapped (a "listDisplayEvent"; it does not bubble).
    void listDisplayEvent(MobileComboEvent *event);
    // Any tap on the box, the arrow included.
    void tapped();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    // Space, Enter, Alt+Down or F4 open the list, as a tap does.
    void keyPressEvent(QKeyEvent *event) override;

private:
    void updateState();
    void layoutParts();
    void commitProperties();
    bool borderVisible() const;

    QLineEdit *m_textDisplay;
    QLabel *m_promptDisplay = nullptr;
    QLabel *m_arrowImage;
    QString m_prompt;
    QString m_state;
    QHash<QString, QVariant> m_styles;
    bool m_paddingChanged = false;
    bool m_commitPending = false;
};
