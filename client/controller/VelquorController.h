#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class VelquorCommand;
class VelquorEvent;

// Routes each event type to its command class: every dispatch creates a new command
// object and runs its execute at once. Types without a command do nothing.
class VelquorController
{
public:
    using Factory = std::function<std::shared_ptr<VelquorCommand>()>;

    // The application's controller, created with its registrations on first use.
    static VelquorController *getInstance();

    VelquorController();

    template <class Command> void addCommand(const QString &type)
    {
        addCommand(type, [] { return std::make_shared<Command>(); });
    }
    void addCommand(const QString &type, Factory factory);

    bool hasCommand(const QString &type) const { return m_factories.contains(type); }
    // The registered types, in the order they were registered.
    QStringList registeredTypes() const { return m_order; }

    // Never throws: a command that fails in execute is logged and released.
    void dispatch(const VelquorEvent &event) const;

private:
    QHash<QString, Factory> m_factories;
    QStringList m_order;
};
