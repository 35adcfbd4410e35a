#pragma once

#include "toolkit/View.h"

// The signed-in user's home: a greeting and the actions of the user's role.
class VelquorHome : public View
{
    Q_OBJECT

public:
    VelquorHome();
    ~VelquorHome() override;

protected:
    void createChildren() override;
};
