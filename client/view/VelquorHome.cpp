#include "view/VelquorHome.h"

VelquorHome::VelquorHome()
{
    setTitle(u"Administrator"_qs);
}

VelquorHome::~VelquorHome() = default;

void VelquorHome::createChildren() { }
