#pragma once

#include "toolkit/Validator.h"

#include <QString>
#include <QWidget>

// The small steps every master-data input goes through: a name for tests and the
// screenshot tour, and a check that watches it.
struct FieldWiring
{
    template <class Field> static Field *named(Field *field, const char *name)
    {
        field->setObjectName(QString::fromLatin1(name));
        return field;
    }

    static Validator *watching(Validator *check, QWidget *field, bool required, const QString &missing)
    {
        check->setSource(field);
        check->setRequired(required);
        if (!missing.isEmpty())
            check->setRequiredFieldError(missing);
        return check;
    }
};
