#pragma once
// The shipped panels prefab, alive in an empty scene over the shipped assets,
// with records made in the test and counters on the panels' events.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/Records.h"
#include "core/SelectedObjects.h"
#include "core/TGameEvent.h"
#include "platform/Component.h"
#include "platform/AssetDatabase.h"
#include "platform/Engine.h"
#include "platform/Reflect.h"
#include "platform/Scene.h"

namespace pandal::test {

// Counts the raises of the event it listens to.
class RaiseCounter : public Component {
    PANDAL_TYPE(RaiseCounter)
    int count = 0;
    void Count() { ++count; }
};

class PanelFixture : public ::testing::Test {
protected:
    void SetUp() override;

    template <class T>
    T& Get(const std::string& path)
    {
        SceneObject* object = scene->Find(path);
        EXPECT_NE(object, nullptr) << path;
        T* found = object ? object->GetComponent<T>() : nullptr;
        EXPECT_NE(found, nullptr) << path;
        return *found;
    }
    template <class T>
    T& Asset(const std::string& id)
    {
        T* found = engine.Assets().Find<T>(id);
        EXPECT_NE(found, nullptr) << id;
        return *found;
    }
    // Records owned by the test, as authored ones would be.
    Task& NewTask(SERVICE_CATEGORIES service, const std::string& name = "Prasad Distribution");
    Volunteer& NewVolunteer(const std::string& name);
    Vendor& NewVendor(const std::string& name, SERVICE_CATEGORIES category);
    Food& NewFood(const std::string& name, int price, bool veg);

    // How often the event with this id has been raised since SetUp.
    int Raised(const std::string& eventId);
    std::string Label(const std::string& path);
    void Frames(int n = 1);
    bool Logged(const std::string& line) const;

    Engine engine;
    Scene* scene = nullptr;
    SelectedObjects* selection = nullptr;

private:
    std::vector<std::unique_ptr<pandal::Asset>> owned;
    // A new record of the test's own.
    template <class Record>
    Record& Own()
    {
        owned.push_back(std::make_unique<Record>());
        return static_cast<Record&>(*owned.back());
    }
    std::vector<std::pair<std::string, RaiseCounter*>> counters;
};

} // namespace pandal::test
