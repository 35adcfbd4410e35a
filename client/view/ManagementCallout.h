#pragma once

#include "toolkit/Callout.h"

#include <QPointer>

#include <memory>

class QToolButton;
class VelquorConfirmationCallout;

// The callout a long press on a management list opens (Enter or the context-menu key too): view, edit and
// delete for the record the screen hands it. Each icon closes the callout first; delete then asks its own
// question and reports a "Yes" of that very question. With no record an icon only closes.
class ManagementCallout : public Callout
{
    Q_OBJECT

public:
    ~ManagementCallout() override;

    // The record the icons act on; the screen sets it before opening.
    const std::shared_ptr<QObject> &currentRecord() const { return m_current; }
    void setCurrentRecord(std::shared_ptr<QObject> record) { m_current = std::move(record); }

    VelquorConfirmationCallout *callOut() const { return m_callOut; }

    // A touch-sized icon button of the management screens.
    static QToolButton *iconButton(const char *name, const QString &image, const QString &label, int size);

Q_SIGNALS:
    void viewRequested(const std::shared_ptr<QObject> &record);
    void editRequested(const std::shared_ptr<QObject> &record);
    // The question was answered "Yes" in this opening.
    void deleteConfirmed(const std::shared_ptr<QObject> &record);

protected:
    explicit ManagementCallout(QWidget *parent);
    // The delete question for the current record.
    virtual QString deleteQuestion(const QObject &record) const = 0;

private:
    static QToolButton *icon(const char *name, const QString &image, const QString &label);
    void askDelete();

    std::shared_ptr<QObject> m_current;
    std::shared_ptr<QObject> m_asked;
    VelquorConfirmationCallout *m_callOut;
};
