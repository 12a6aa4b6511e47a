#pragma once
// CastFixture plus what the tests of the power framework and of the area, stun, missile and projectile
// powers share: effect templates, counting the effect copies under the map, and animation controllers
// whose states show which trigger was set.
#include <functional>
#include <string>
#include <vector>

#include "CastFixture.h"

#include "engine/anim/AnimatorController.h"

namespace kelvora_test {

class PowerFixture : public CastFixture {
protected:
    /// An empty effect template at `path` (its object is named after the last part of the path).
    void fxTemplate(const std::string& path) { writeTemplate(path, "{}"); }

    /// Top-level children of the current map's object called `name` (effect copies land there).
    int countUnderMap(const std::string& name) {
        int n = 0;
        engine::GameObject& m = map().gameObject();
        for (std::size_t i = 0; i < m.childCount(); ++i)
            if (m.child(i).name() == name && !m.child(i).isPendingDestroy()) ++n;
        return n;
    }

    /// Gives `object` an animator (or uses its own) whose controller moves from "Idle" to a state
    /// named after each trigger as soon as that trigger is set: the current state tells which was.
    engine::Animator& animatorWithTriggers(engine::GameObject& object, const std::vector<std::string>& triggers) {
        std::string params, states = R"({"name": "Idle"})", transitions;
        for (const std::string& t : triggers) {
            params += std::string(params.empty() ? "" : ", ") + R"({"name": ")" + t + R"(", "type": "trigger"})";
            states += R"(, {"name": ")" + t + R"("})";
            transitions += std::string(transitions.empty() ? "" : ", ") + R"({"from": "*", "to": ")" + t +
                           R"(", "conditions": [{"parameter": ")" + t + R"("}], "duration": 0})";
        }
        const std::string path = "Anim/Triggers" + std::to_string(++controllers_);
        writeTemplate(path, R"({"parameters": [)" + params + R"(], "defaultState": "Idle", "states": [)" + states +
                                R"(], "transitions": [)" + transitions + "]}");
        engine::Animator* a = object.getComponent<engine::Animator>();
        if (!a) a = &object.addComponent<engine::Animator>();
        a->setController(content_->load<engine::AnimatorController>("AnimatorController", path));
        return *a;
    }

    /// Frames until `done` holds, at most `limit` seconds; whether it did.
    bool runUntil(const std::function<bool()>& done, double limit) {
        const double end = now() + limit;
        while (!done() && now() < end) run(kFrame);
        return done();
    }

    /// Loads `json` as power template `path`, as a hero's `entryPower` or `powers` slot holds it.
    engine::Handle<Kelvora::Power> powerSlot(const std::string& path, const std::string& json) {
        return const_cast<Kelvora::Power*>(powerTemplate<Kelvora::Power>(path, json));
    }

private:
    int controllers_ = 0;
};

} // namespace kelvora_test
