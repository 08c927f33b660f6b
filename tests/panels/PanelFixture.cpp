/*
 * Sets up a scene with the real panels from the game's content and counts how often chosen events
 * are raised. SetUp loads the content, instantiates the panel prefab and puts a counter on each
 * event, after which tests build tasks, people and food, step frames, and read labels, counts and
 * log lines. Events without a counter cannot be queried.
 */
#include "PanelFixture.h"

#include <algorithm>

#include "platform/LoadError.h"
#include "platform/Log.h"
#include "platform/Prefab.h"
#include "platform/SceneObject.h"
#include "platform/Time.h"
#include "platform/ui/Text.h"
#include "support/Listeners.h"

namespace pandal::test {

// SetUp attaches the listener by the text "Count", so the name registered here must match it.
PANDAL_REGISTER(RaiseCounter, Component) { type.Operation("Count", &RaiseCounter::Count); }

void PanelFixture::SetUp()
{
    Log::SetEcho(false);
    std::vector<LoadError> errors;
    ASSERT_TRUE(engine.LoadContent("content", errors)) << errors[0].ToString();
    scene = &engine.NewEmptyScene("panels");
    const Prefab* panels = engine.Assets().Find<Prefab>("panels");
    // These checks end SetUp at the first missing asset, before anything uses it.
    ASSERT_NE(panels, nullptr);
    ASSERT_NE(scene->Instantiate(*panels), nullptr);
    selection = engine.Assets().Find<SelectedObjects>("selectedObjects");
    ASSERT_NE(selection, nullptr);
    // The ids are looked up exactly as spelled here, and Raised expects the same spelling.
    for (const char* id : {"openTaskBugetSetPanel", "voulneteerUnassigned", "newVouleneerAssigned", "newVendorAssinged",
                           "openShop", "goofupResolved", "updateCart"}) {
        SceneObject& o = scene->CreateObject(std::string("Count ") + id);
        auto* counter = o.AddComponent<RaiseCounter>();
        AddListener(o, Asset<TGameEvent>(id), *counter, "Count");
        counters.emplace_back(id, counter);
    }
    // One frame runs before the log is cleared, so lines from loading and from the panels' first
    // frame do not reach the tests.
    Frames(1);
    Log::Clear();
}

Task& PanelFixture::NewTask(SERVICE_CATEGORIES service, const std::string& name)
{
    Task& task = Own<Task>();
    task.taskName = name;
    task.serviceType = service;
    return task;
}

Volunteer& PanelFixture::NewVolunteer(const std::string& name)
{
    Volunteer& volunteer = Own<Volunteer>();
    volunteer.volunteerName = name;
    return volunteer;
}

Vendor& PanelFixture::NewVendor(const std::string& name, SERVICE_CATEGORIES category)
{
    Vendor& vendor = Own<Vendor>();
    vendor.vendorName = name;
    vendor.isVendor = true;
    vendor.myServiceCatagory = category;
    return vendor;
}

Food& PanelFixture::NewFood(const std::string& name, int price, bool veg)
{
    Food& food = Own<Food>();
    food.foodName = name;
    food.price = price;
    food.isVeg = veg;
    return food;
}

int PanelFixture::Raised(const std::string& eventId)
{
    for (auto& [id, counter] : counters)
        if (id == eventId)
            return counter->count;
    // The failure does not stop the test, so a value is still needed; -1 cannot be a real count.
    ADD_FAILURE() << "no counter on " << eventId;
    return -1;
}

std::string PanelFixture::Label(const std::string& path) { return Get<Text>(path).text; }

void PanelFixture::Frames(int n)
{
    for (int i = 0; i < n; ++i)
        engine.Step(Time::FixedDeltaTime());
}

bool PanelFixture::Logged(const std::string& line) const
{
    // Matches a whole line, not a part of one.
    const auto& lines = Log::Lines();
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

} // namespace pandal::test
