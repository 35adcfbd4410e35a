#include "controller/VelquorController.h"

#include "command/VelquorCommand.h"
#include "events/VelquorEvent.h"

#include <QLoggingCategory>

#include <exception>

Q_LOGGING_CATEGORY(lcController, "velquor.controller")

VelquorController *VelquorController::getInstance()
{
    static VelquorController controller;
    return &controller;
}

VelquorController::VelquorController()
{
    // Registered in the order of the event types; the callback and report commands join
    // when they exist.
}

void VelquorController::addCommand(const QString &type, Factory factory)
{
    if (!m_factories.contains(type))
        m_order << type;
    m_factories.insert(type, std::move(factory));
}

void VelquorController::dispatch(const VelquorEvent &event) const
{
    const auto it = m_factories.constFind(event.type());
    if (it == m_factories.cend())
        return;
    try {
        // Held here only until execute returns; from then on by its pending call.
        const std::shared_ptr<VelquorCommand> command = (*it)();
        if (command)
            command->execute(event);
    } catch (const std::exception &e) {
        qCWarning(lcController) << event.type() << "failed:" << e.what();
    } catch (...) {
        qCWarning(lcController) << event.type() << "failed";
    }
}
