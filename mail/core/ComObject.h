// The form in which the mail library makes its public classes: the class itself, answering
// qt_metacast (and so qobject_cast and queries by interface id) for its current interface and
// for every older id of that interface as well.
#pragma once

#include "host/VlmMailApi.h"

#include <utility>

template <class T, class Interface> class ComObject final : public T {
public:
    template <class... A>
    explicit ComObject(A&&... args)
        : T(std::forward<A>(args)...)
    {
    }

    void* qt_metacast(const char* id) override
    {
        if (VlmMailIds::answersTo(id, qobject_interface_iid<Interface*>()))
            return static_cast<Interface*>(this);
        return T::qt_metacast(id);
    }
};
