#pragma once

#include "toolkit/TextDirection.h"
#include "view/ManagementCallout.h"

#include <memory>

// The management callout of one kind (see ManagementScreen for the traits): its question
// and its record, typed.
template <class Traits> class ManagementCalloutOf : public ManagementCallout
{
public:
    using Record = typename Traits::Record;

    explicit ManagementCalloutOf(QWidget *parent = nullptr) : ManagementCallout(parent) { }

    std::shared_ptr<Record> current() const { return std::static_pointer_cast<Record>(currentRecord()); }

protected:
    QString deleteQuestion(const QObject &record) const override
    {
        return Traits::calloutQuestion()
            + TextDirection::isolated(Traits::questionName(static_cast<const Record &>(record)))
            + QStringLiteral(" ?");
    }
};
