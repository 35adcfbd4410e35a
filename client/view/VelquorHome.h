#pragma once

#include "toolkit/View.h"
#include "toolkit/core/ObservableText.h"

class QLabel;
class QListView;

// The signed-in user's home: a greeting and the actions of the user's role, as sign-in
// left them in the model's home action list. Choosing one opens the screen behind it.
class VelquorHome : public View
{
    Q_OBJECT

public:
    VelquorHome();
    ~VelquorHome() override;

    // The welcome text shown in the screen's label.
    ObservableText message;

public Q_SLOTS:
    void performAction();

protected:
    void createChildren() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showActions();

    QLabel *welcome = nullptr;
    QListView *homeList = nullptr;
};
