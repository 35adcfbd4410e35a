#pragma once

#include <QBrush>
#include <QColor>
#include <QString>

// The fixed look of each call outcome wherever reports draw it, so an outcome keeps its
// colour from one report to the next. The colours come from a palette that stays apart
// for the common kinds of colour blindness; the fourteen outcomes share seven of them,
// so the second outcome of each colour is hatched with white stripes. Related outcomes
// share a hue: greens agreements, blues information sent or asked for, yellow a call
// put off, orange nobody reached, vermillion a refusal, purple a missed deadline and
// grey a call still to come.
class OutcomePalette
{
public:
    struct Style
    {
        QColor color;
        bool hatched = false;
    };

    // The style of an outcome text (exact match); a neutral grey for any other text.
    static Style styleOf(const QString &actionType);
    // The brush a slice or a legend swatch of that outcome is painted with.
    static QBrush brushOf(const QString &actionType);

    OutcomePalette() = delete;
};
