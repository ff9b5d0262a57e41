#pragma once

#include <utility>

// Runs an action when the enclosing scope ends, by return or by exception:
//     TScopeGuard Restore([&] { Card->Tag = 0; });
template <typename TAction>
class TScopeGuard
{
public:
    explicit TScopeGuard(TAction Action)
        : FAction(std::move(Action))
    {
    }
    ~TScopeGuard() { FAction(); }
    TScopeGuard(const TScopeGuard &) = delete;
    TScopeGuard &operator=(const TScopeGuard &) = delete;

private:
    TAction FAction;
};
