#pragma once

#include <QFrame>
#include <QPointer>
#include <QVariant>

// A container shown above the screens of a window: the alert, the combo's list, the
// callouts. It floats inside its owner's window (so it is clipped to the device screen
// and moves with it) and is either modal (a scrim behind it takes every tap meant for
// the rest of the window) or not.
//
// While closed, a pop-up rests hidden under the parent it was created with, so it lives
// as long as that parent. Subclasses give it a layout and content like any widget; its
// size is the one set with resize(), or its size hint.
class PopUp : public QFrame
{
    Q_OBJECT
    Q_PROPERTY(bool closeOnFocusLoss READ closeOnFocusLoss WRITE setCloseOnFocusLoss)

public:
    explicit PopUp(QWidget *parent = nullptr);
    ~PopUp() override;

    // Shows the pop-up over the window of `owner`, where it was last placed.
    void open(QWidget *owner, bool modal = false);
    // Shows it centred over `over` (which is also its owner).
    void openCentered(QWidget *over, bool modal = false);
    // Shows it with its top-left corner at a screen position.
    void openAt(QWidget *owner, const QPoint &globalPos, bool modal = false);

    // Hides the pop-up; `commit` and `data` say how it ended (a choice made, or not).
    void closePopUp(bool commit = false, const QVariant &data = {});

    bool isOpen() const { return m_open; }
    // Whether the pop-up takes the size of its content (it was not sized before it first
    // opened, nor since) rather than a size set with resize().
    bool isAutoSized() const { return m_autoSized; }
    bool isModal() const { return m_modal; }
    QWidget *owner() const { return m_owner; }

    // When true, focus moving out of the pop-up or a tap outside it closes it.
    bool closeOnFocusLoss() const { return m_closeOnFocusLoss; }
    void setCloseOnFocusLoss(bool close) { m_closeOnFocusLoss = close; }

    // When true, the open pop-up stays above the pop-ups opened after it in its window (and
    // above a modal one's scrim): a message the user has still to read and dismiss is never
    // covered by what they opened meanwhile.
    bool keepsAbove() const { return m_keepsAbove; }
    void setKeepsAbove(bool above) { m_keepsAbove = above; }

Q_SIGNALS:
    void opened();
    void closed(bool commit, const QVariant &data);

protected:
    // Focus went to a widget outside the pop-up, or a tap landed outside it. Closes the
    // pop-up when closeOnFocusLoss is set; subclasses may decide otherwise.
    virtual void focusLost();
    // Positions the open pop-up inside host(); called on opening and when the window
    // changes size. The default follows the placement asked for by the open call.
    virtual void place();

    // The window the open pop-up floats in.
    QWidget *host() const { return parentWidget(); }
    // Moves the pop-up so that it stays within the host, as far as it fits.
    void moveWithinHost(QPoint topLeft);
    // Takes the size of the content (for auto-sized pop-ups).
    void fitToContent();
    // Takes the size it was given or fitted to, as far as the host is that large.
    void fitWithinHost();

    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    // Escape closes the pop-up, as a tap outside it would.
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    enum class Placement { AsIs, Centered, AtPoint };
    void show(QWidget *owner, bool modal, Placement placement);
    void onFocusChanged(QWidget *old, QWidget *now);
    bool contains(const QObject *object) const;
    // Raises the open pop-ups of `window` that keep above the others over this one.
    void raiseKeptAbove(QWidget *window) const;
    // The widget an input event is meant for: the receiver, or the widget under a touch.
    static QWidget *inputTarget(QWidget *receiver, const QEvent *event);

    QPointer<QWidget> m_home;
    QPointer<QWidget> m_owner;
    QPointer<QWidget> m_scrim;
    // The control that had the focus when the pop-up opened, which gets it back when the
    // pop-up closes with the focus inside it (a keyboard user goes on where they were).
    QPointer<QWidget> m_focusBefore;
    Placement m_placement = Placement::AsIs;
    QPoint m_globalPos;
    bool m_open = false;
    bool m_modal = false;
    bool m_closeOnFocusLoss = false;
    bool m_keepsAbove = false;
    bool m_sizeDecided = false;
    bool m_autoSized = false;
    bool m_fitting = false;
    QSize m_fittedSize;
    QSize m_wantedSize; // set by resize() or fitted; the host may cap it
};
