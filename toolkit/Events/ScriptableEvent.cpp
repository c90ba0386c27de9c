/*
 * Keeps an event channel's subscriber list and calls its entries on publication. The list has
 * three states: absent until the first Subscribe, empty, or filled; absent and empty are logged
 * under different switches. Subscribe, Unsubscribe and Publish first erase entries whose object is
 * gone, while the const queries SubscribersCount and LogInfo only skip them. Apart from LogInfo,
 * each log line depends on its own flag.
 */
#include "toolkit/Events/ScriptableEvent.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include "engine/core/FieldCodecs.h"
#include "engine/core/TypeName.h"

namespace Quillmere::Toolwright::Events {

void ScriptableEvent::Callback::Invoke() const {
    if (!_call) {
        return;
    }
    if (IsDestroyed()) {
        return;  // the subscriber's object is gone; calling it would touch freed memory
    }
    _call();
}

// A null owner id means an empty callback or a target that is not an engine object. Neither can be
// detected as destroyed, so such a target must unsubscribe before its lifetime ends.
bool ScriptableEvent::Callback::IsDestroyed() const {
    return !_owner.IsNull() && Engine::EngineObject::Resolve(_owner) == nullptr;
}

// Cuts at the last "::", so "&DeathScreen::Continue" gives "Continue". The loop then strips
// leading '&' and spaces, which matters for unqualified names: "&Run" gives "Run".
std::string ScriptableEvent::Callback::ShortMethodName(std::string_view name) {
    const size_t colon = name.rfind("::");
    if (colon != std::string_view::npos) {
        name.remove_prefix(colon + 2);
    }
    while (!name.empty() && (name.front() == '&' || name.front() == ' ')) {
        name.remove_prefix(1);
    }
    return std::string(name);
}

std::string ScriptableEvent::Callback::ReadableTypeName(const std::type_info& type) {
    return Engine::ReadableTypeName(type);
}

// Exposes the log switches only; the name and the subscriber list are not reflected fields.
void ScriptableEvent::Reflect(Engine::TypeBuilder<ScriptableEvent>& type) {
    type.Field("_logDataClearing", &ScriptableEvent::_logDataClearing)
        .Field("_logSubscription", &ScriptableEvent::_logSubscription)
        .Field("_logUnsubscription", &ScriptableEvent::_logUnsubscription)
        .Field("_logReSubscription", &ScriptableEvent::_logReSubscription)
        .Field("_logPublishingWithoutSubscribers",
               &ScriptableEvent::_logPublishingWithoutSubscribers)
        .Field("_logAccessingNonExistentSubscribersListError",
               &ScriptableEvent::_logAccessingNonExistentSubscribersListError)
        .Field("_logNonExistentSubscriberDeleting",
               &ScriptableEvent::_logNonExistentSubscriberDeleting);
}

std::string ScriptableEvent::Name() const {
    if (!_name.empty() || AssetPath().empty()) {
        return _name;
    }
    // An asset path such as "events/Fire.asset" gives "Fire". With neither a name nor a path, the
    // result is the empty string.
    return std::filesystem::path(AssetPath()).stem().string();
}

int ScriptableEvent::SubscribersCount() const {
    if (!_subscribers) {
        return 0;
    }
    return static_cast<int>(std::count_if(_subscribers->begin(), _subscribers->end(),
                                          [](const Callback& c) { return !c.IsDestroyed(); }));
}

void ScriptableEvent::DropDestroyedSubscribers() {
    if (_subscribers) {
        std::erase_if(*_subscribers, [](const Callback& c) { return c.IsDestroyed(); });
    }
}

void ScriptableEvent::Subscribe(const Callback& newSubscriber) {
    // From here on the list exists even after its last entry is removed, so a later Publish
    // reports missing subscribers and not a missing list.
    if (!_subscribers) {
        _subscribers.emplace();
    }
    DropDestroyedSubscribers();
    for (const Callback& existing : *_subscribers) {
        // A duplicate leaves the first entry in place, so its position in the call order does not
        // change.
        if (existing.SameAs(newSubscriber)) {
            if (_logReSubscription) {
                spdlog::warn(fmt::format(
                    "Попытка повторного добавления {0} в список подписчиков события {1}. "
                    "Отмена операции.",
                    Callback::ToString(), Name()));
            }
            return;
        }
    }
    _subscribers->push_back(newSubscriber);
    if (_logSubscription) {
        spdlog::info(fmt::format("{0} подписался на событие {1}.", Callback::ToString(), Name()));
    }
}

void ScriptableEvent::Unsubscribe(const Callback& subscriber) {
    if (!_subscribers) {
        if (_logAccessingNonExistentSubscribersListError) {
            spdlog::error("Обращение к несуществующему списку подписчиков.");
        }
        return;
    }
    DropDestroyedSubscribers();
    for (auto it = _subscribers->begin(); it != _subscribers->end(); ++it) {
        if (it->SameAs(subscriber)) {
            // Subscribe refuses duplicates, so one match is all there can be. Returning right away
            // also matters because erase invalidates the iterator.
            _subscribers->erase(it);
            if (_logUnsubscription) {
                spdlog::info(
                    fmt::format("{0} отписался от события {1}.", Callback::ToString(), Name()));
            }
            return;
        }
    }
    if (_logNonExistentSubscriberDeleting) {
        spdlog::error(fmt::format(
            "Попытка удалить несуществующего подписчика {0} из списка подписчиков события {1}.",
            Callback::ToString(), Name()));
    }
}

bool ScriptableEvent::Publish() {
    if (!_subscribers) {
        if (_logAccessingNonExistentSubscribersListError) {
            spdlog::error("Обращение к несуществующему списку подписчиков.");
        }
        return false;
    }
    // Purging before the empty test makes a channel whose last subscriber was destroyed return
    // false.
    DropDestroyedSubscribers();
    if (_subscribers->empty()) {
        if (_logPublishingWithoutSubscribers) {
            spdlog::warn("Попытка публикации события " + Name() +
                         " без подписчиков. Отмена операции.");
        }
        return false;
    }
    // The live list, by index, its length re-read at every step: subscribers added during the
    // walk are reached, and a removal shifts the later entries down. The entry is copied out
    // because the call may change the list under it.
    for (size_t i = 0; _subscribers && i < _subscribers->size(); ++i) {
        // With A, B, C in the list, if A unsubscribes itself at index 0, B moves to 0 and C to 1;
        // the walk goes on with C, and B is not called in this publication.
        const Callback entry = (*_subscribers)[i];
        // Invoke checks the owner again, which covers an object destroyed by an earlier subscriber
        // in this walk. An empty callback does nothing here, yet still counts towards the true
        // result.
        entry.Invoke();
    }
    return true;
}

void ScriptableEvent::LogInfo() const {
    const int count = SubscribersCount();
    // A zero count also covers the absent list, so the dereferences below rely on this return.
    if (count == 0) {
        return;
    }
    std::string text = fmt::format(
        "Имя события: {0}\nКол-во подписчиков: {1}\n\nПодробная информация о подписчиках:\n\n",
        Name(), count);
    for (size_t i = 0; i < _subscribers->size(); ++i) {
        const Callback& entry = (*_subscribers)[i];
        // Skipped here as in SubscribersCount, so the entries listed match the number printed
        // above them.
        if (entry.IsDestroyed()) {
            continue;
        }
        const std::string method = entry.IsEmpty() ? "null" : entry.MethodName();
        const std::string owner = entry.IsEmpty() ? "null" : entry.DeclaringClass();
        text += fmt::format("Имя метода: {0}\nПринадлежит: {1} \n\n", method, owner);
    }
    spdlog::info(text);
}

void ScriptableEvent::ClearSubscribersData() {
    if (_subscribers) {
        // Empties the vector but keeps the optional engaged. The log line below is written even
        // when no list was ever created.
        _subscribers->clear();
    }
    if (_logDataClearing) {
        spdlog::info("Данные о подписчиках события " + Name() + " очищены.");
    }
}

void ScriptableEvent::Reset() {
    _logDataClearing = false;
    _logSubscription = false;
    _logUnsubscription = false;
    _logReSubscription = false;
    _logPublishingWithoutSubscribers = false;
    _logAccessingNonExistentSubscribersListError = false;
    _logNonExistentSubscriberDeleting = false;
    // Runs after the flags are lowered, so a reset clears the list without a log line. The
    // authored name is kept.
    ClearSubscribersData();
}

void ScriptableEvent::OnDisable() {
    // The flags are untouched here, so this clearing is logged when _logDataClearing is on.
    ClearSubscribersData();
}

void RegisterEventsTypes() {
    Engine::TypeRegistry::Register<ScriptableEvent>();
}

}  // namespace Quillmere::Toolwright::Events
