// The panels' costs: opening a shop of 20 foods and recounting its cart, in
// one frame of the engine; and the per-frame refresh of 20 volunteer rows and
// 20 vendor rows.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "core/Records.h"
#include "core/SelectedObjects.h"
#include "panels/FoodItemUI.h"
#include "panels/ShopUI.h"
#include "panels/VendorListItemUI.h"
#include "panels/VolunteerListItemUI.h"
#include "platform/AssetDatabase.h"
#include "platform/Engine.h"
#include "platform/LoadError.h"
#include "platform/Log.h"
#include "platform/Prefab.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "platform/Time.h"

namespace pandal::bench {

namespace {
// The engine, panels and records that each benchmark here builds afresh. The scene and selection
// pointers are null until Load succeeds, so a caller must stop when it returns false.
struct Panels {
    Engine engine;
    Scene* scene = nullptr;
    SelectedObjects* selection = nullptr;
    std::vector<std::unique_ptr<Asset>> records;

    bool Load()
    {
        Log::SetEcho(false);
        std::vector<LoadError> errors;
        if (!engine.LoadContent(PANDAL_CONTENT_DIR, errors))
            return false;
        // The empty scene comes after the content, and the panels are then placed in it as a
        // prefab instance.
        scene = &engine.NewEmptyScene("panels");
        const Prefab* panels = engine.Assets().Find<Prefab>("panels");
        selection = engine.Assets().Find<SelectedObjects>("selectedObjects");
        // The prefab is dereferenced only after both lookups have succeeded, and a null instance
        // also counts as failure.
        return panels && selection && scene->Instantiate(*panels);
    }
    // Records belong to this struct and not to the asset database. The vector holds pointers, so
    // references handed out earlier stay valid when it grows.
    template <class T>
    T& Record()
    {
        records.push_back(std::make_unique<T>());
        return static_cast<T&>(*records.back());
    }
    // Null when the prefab is missing, so callers must test the result before using the row.
    SceneObject* Row(const char* prefab, SceneObject& parent)
    {
        const Prefab* row = engine.Assets().Find<Prefab>(prefab);
        return row ? scene->Instantiate(*row, &parent) : nullptr;
    }
};
} // namespace

static void ShopOpenAndRecount(benchmark::State& state)
{
    // Chooses whether the engine frame after the presses is part of the measurement.
    const bool withFrame = state.range(0) != 0;
    Panels p;
    if (!p.Load()) {
        state.SkipWithError("the panels prefab does not load");
        return;
    }
    Vendor& vendor = p.Record<Vendor>();
    vendor.vendorName = "Mitra Caterers";
    for (int i = 0; i < 20; ++i) {
        Food& food = p.Record<Food>();
        food.foodName = "Dish " + std::to_string(i);
        // Prices cycle through 3, 4, 5 and 6. Foods 0, 3, 6 and so on are not vegetarian, which
        // makes 7 of the 20.
        food.price = 3 + i % 4;
        food.isVeg = i % 3 != 0;
        vendor.sellingItems.emplace_back(&food);
    }
    Task& task = p.Record<Task>();
    // ShowItems takes no arguments, so the task and vendor are chosen through the shared selection
    // before the shop is opened.
    p.selection->selectedTask = &task;
    p.selection->selectedVendor = &vendor;
    auto* shop = p.scene->Find("Panels/Shop")->GetComponent<ShopUI>();
    const float dt = Time::FixedDeltaTime();
    p.engine.Step(dt);
    for (auto _ : state) {
        // Opens the shop anew in each pass. The presses below go to rows 0, 3, 6, 9 and 12, so
        // there must be at least 13 rows.
        shop->ShowItems();
        // A few presses, each recounting the cart through updateCart.
        for (int i = 0; i < 5; ++i)
            shop->foodItems[static_cast<size_t>(i * 3)]->AddToCart(1);
        // The frame that lays out and refreshes the new rows; without it, what
        // building the rows costs on its own.
        if (withFrame)
            p.engine.Step(dt);
        // Keeps log entries from piling up over the iterations.
        Log::Clear();
    }
    state.counters["cart"] = static_cast<double>(shop->cartValue);
}
BENCHMARK(ShopOpenAndRecount)->Arg(1)->Arg(0)->ArgName("frame")->Unit(benchmark::kMicrosecond);

static void RecountCart(benchmark::State& state)
{
    Panels p;
    if (!p.Load()) {
        state.SkipWithError("the panels prefab does not load");
        return;
    }
    Vendor& vendor = p.Record<Vendor>();
    for (int i = 0; i < 20; ++i)
        vendor.sellingItems.emplace_back(&p.Record<Food>());
    p.selection->selectedVendor = &vendor;
    auto* shop = p.scene->Find("Panels/Shop")->GetComponent<ShopUI>();
    // Opened once, outside the loop, so that building the rows is not timed and the presses have
    // rows to act on.
    shop->ShowItems();
    int i = 0;
    for (auto _ : state) {
        // Walks through rows 0 to 19 and starts again, which spreads the presses over the cart.
        // The 20 here must not exceed the number of foods added above.
        shop->foodItems[static_cast<size_t>(i++ % 20)]->AddToCart(1);
        benchmark::DoNotOptimize(shop->cartValue);
    }
    // Cleared after the loop, because clearing inside it would add to a figure given in
    // nanoseconds.
    Log::Clear();
}
BENCHMARK(RecountCart)->Unit(benchmark::kNanosecond);

// The 40 rows' own per-frame work, steady (nothing changed since the last
// frame) or with the selected task switching every frame, so every row
// switches its buttons.
static void RowsRefresh(benchmark::State& state)
{
    const bool switching = state.range(0) != 0;
    Panels p;
    if (!p.Load()) {
        state.SkipWithError("the panels prefab does not load");
        return;
    }
    SceneObject& list = p.scene->CreateObject("Rows");
    std::vector<VolunteerListItemUI*> volunteers;
    std::vector<VendorListItemUI*> vendors;
    Task& one = p.Record<Task>();
    Task& other = p.Record<Task>();
    for (int i = 0; i < 20; ++i) {
        Volunteer& v = p.Record<Volunteer>();
        v.volunteerName = "Volunteer " + std::to_string(i);
        // The remainder gives values 0 to 7, so the rows show a mix of statuses: row 9 gets value
        // 1.
        v.myCurrentStatus = static_cast<STAFF_STATUS>(i % 8);
        Vendor& d = p.Record<Vendor>();
        d.vendorName = "Vendor " + std::to_string(i);
        d.estimatedTimeOfArrival = static_cast<float>(10 + i);
        // Odd-numbered volunteers and vendors belong to the first task and nobody to the other, so
        // switching tasks changes whether these are assigned.
        if (i % 2) {
            one.assignedVolunteers.emplace_back(&v);
            one.assignedVendors.emplace_back(&d);
        }
        SceneObject* vr = p.Row("volunteer-row", list);
        SceneObject* dr = p.Row("vendor-row", list);
        if (!vr || !dr) {
            state.SkipWithError("the row prefabs do not load");
            return;
        }
        volunteers.push_back(vr->GetComponent<VolunteerListItemUI>());
        vendors.push_back(dr->GetComponent<VendorListItemUI>());
        // The targets must be in place before the engine step below, in which the rows fill
        // themselves.
        volunteers.back()->targetVolunteer = &v;
        vendors.back()->targetVendor = &d;
    }
    p.selection->selectedTask = &one;
    p.engine.Step(Time::FixedDeltaTime()); // rows fill themselves
    bool flip = false;
    for (auto _ : state) {
        // The flag starts false and the first task is selected, so even the first pass changes the
        // selection: it goes to the other task, then back.
        if (switching)
            p.selection->selectedTask = (flip = !flip) ? &other : &one;
        // The rows are called directly, which leaves the rest of an engine frame out of the
        // figure.
        for (VolunteerListItemUI* row : volunteers)
            row->OnFrame();
        for (VendorListItemUI* row : vendors)
            row->OnFrame();
    }
}
BENCHMARK(RowsRefresh)->Arg(0)->Arg(1)->ArgName("switching")->Unit(benchmark::kMicrosecond);

} // namespace pandal::bench
