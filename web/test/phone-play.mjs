// The scheduling day played on a phone in Debian's Chromium (844x390 CSS
// pixels, device scale 2, touch), by touches only: Play on the title, the
// clock started, the task list opened, a volunteer put on a task with the
// budget slider dragged by a finger, everyone else put to work, day 1 begun;
// then the first talk of the day: the marked volunteer reached by holding and
// moving a finger on the on-screen joystick, the talk read by taps, a choice
// tapped; the jigsaw that talk opens solved by dragging each piece onto its
// place; at dusk the next talk and its picture quiz answered by taps; the
// day's end and Continue to day 2. The page is read (where an object is, what a field holds) only to
// decide where to touch and to check what happened. A screenshot of each step
// goes into SHOT_DIR, and on each screen every control a finger reaches must be
// at least 44 CSS pixels high.
//
//   node web/test/phone-play.mjs WEB_BUILD_DIR SHOT_DIR
// Exits 77 (skipped) when there is no web build.
import { existsSync, mkdirSync } from "node:fs";
import path from "node:path";
import { launchChromium, phone, serve } from "./phone-browser.mjs";

const [webDir, shotDir] = process.argv.slice(2);
if (!webDir || !shotDir) {
  console.error("usage: phone-play.mjs WEB_BUILD_DIR SHOT_DIR");
  process.exit(2);
}
if (!existsSync(path.join(webDir, "pandal.wasm"))) {
  console.log(`no web build in ${webDir}; skipped`);
  process.exit(77);
}
mkdirSync(shotDir, { recursive: true });

const started = Date.now();

const { server, url } = await serve(webDir);
let browser;
let failure = null;
let page;
let step = 0;
const log = [];
const errors = [];

// Reading the page: where an object is (CSS pixels), whether a field holds a value.
const locate = (objectPath) => page.evaluate((p) => window.pandalLocate(p), objectPath);
const check = (line) => page.evaluate((l) => window.pandalCheck(l), line);
// The value a field holds, from the check's answer ("... found VALUE").
async function read(field) {
  const answer = await check(`expect ${field} "\u0001"`);
  const m = /, found (.*)$/s.exec(answer);
  if (!m) throw new Error(`cannot read ${field}: ${answer}`);
  return m[1];
}

async function until(what, test, timeout = 15000) {
  const end = Date.now() + timeout;
  for (;;) {
    const result = await test();
    if (result) return result;
    if (Date.now() > end) throw new Error(`waited ${timeout} ms for ${what}`);
    await page.waitForTimeout(50);
  }
}
const holds = (line, timeout) => until(line, async () => (await check(line)) === "", timeout);
const logged = (line, timeout) => until(`the log line "${line}"`, async () => log.includes(line), timeout);
const shown = (objectPath, timeout) => until(`${objectPath} to show`, async () => {
  const at = await locate(objectPath);
  return at && at.active ? at : null;
}, timeout);

async function shot(name) {
  step += 1;
  const file = path.join(shotDir, `${String(step).padStart(2, "0")}-${name}.png`);
  await page.screenshot({ path: file });
  console.log(`${((Date.now() - started) / 1000).toFixed(1)} s  ${file}`);
  // Every control a finger reaches on this screen is big enough for one.
  const small = (await page.evaluate(() => window.pandalControls())).filter((c) => Math.round(c.height) < 44);
  for (const c of small) errors.push(`${name}: ${c.path} is ${c.height.toFixed(1)} CSS px high, under 44`);
}

// A finger on the control at PATH: it must be shown, at least 44 CSS pixels
// high, and the tap lands at its centre.
async function tap(objectPath) {
  const at = await shown(objectPath);
  if (at.height < 44) throw new Error(`${objectPath} is ${at.height.toFixed(1)} CSS px high, under 44`);
  await page.touchscreen.tap(at.x + at.width / 2, at.y + at.height / 2);
  await page.waitForTimeout(100);
}

// Walking: a finger held on the joystick, moved toward the marked character
// as the avatar goes; when it stops short, around the obstacle. Ends when
// the talk's box shows.
async function walkTo(who, finger) {
  const stick = await shown("World/Controls/Joystick");
  const centre = { x: stick.x + stick.width / 2, y: stick.y + stick.height / 2 };
  const reach = stick.width * 0.45;
  await finger("touchStart", centre.x, centre.y);
  let last = null;
  let stuck = 0;
  let detour = 0;
  await until(`the talk with ${who} to open`, async () => {
    if ((await check("expect Dialogue/Venue/DialogBox:PanelGroup.alpha 1")) === "") return true;
    const me = await locate("World/Player");
    const them = await locate(`World/City/Characters/${who}`);
    let dx = them.x - me.x, dy = them.y - me.y;
    if (last && Math.hypot(me.x - last.x, me.y - last.y) < 0.5) stuck += 1;
    else stuck = 0;
    last = me;
    if (stuck > 3) { detour = 12; stuck = 0; }
    if (detour > 0) {
      // Along one axis only: down the road first, then across.
      detour -= 1;
      if (Math.abs(dy) > 4) dx = 0; else dy = 0;
    }
    const length = Math.hypot(dx, dy) || 1;
    await finger("touchMove", centre.x + dx / length * reach, centre.y + dy / length * reach);
    await page.waitForTimeout(60);
    return false;
  }, 30000);
  await finger("touchEnd");
}

// Reading on by taps until the talk offers its choices.
async function readToChoices() {
  await until("the talk to offer a choice", async () => {
    const choice = await locate("Dialogue/Venue/Choices/Choice0");
    if (choice && choice.active) return true;
    await tap("Dialogue/Venue/DialogBox");
    await page.waitForTimeout(150);
    return false;
  }, 15000);
}

// The page's next N frames drawn: on a busy machine a finger's press, moves and
// lift must not all land in one frame.
const frames = (n) => page.evaluate((count) => new Promise((resolve) => {
  const next = (left) => (left ? requestAnimationFrame(() => next(left - 1)) : resolve());
  next(count);
}), n);

// A finger pressed at FROM, moved to TO in steps, lifted.
async function drag(finger, from, to, steps = 8) {
  await finger("touchStart", from.x, from.y);
  await frames(2);
  for (let i = 1; i <= steps; ++i) {
    await finger("touchMove", from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps);
    await frames(1);
  }
  await frames(2);
  await finger("touchEnd");
  await frames(2);
}

// Reading on by taps while the talk's box shows, until TEST holds.
async function readOnUntil(what, test, timeout = 20000) {
  await until(what, async () => {
    if (await test()) return true;
    const box = await locate("Dialogue/Venue/DialogBox");
    if ((await check("expect Dialogue/Venue/DialogBox:PanelGroup.alpha 1")) === "" && box && box.active) {
      await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
      await page.waitForTimeout(150);
    }
    return false;
  }, timeout);
}

const numbers = (text) => (text.match(/-?\d+(?:\.\d+)?(?:e-?\d+)?/g) || []).map(Number);

try {
  browser = await launchChromium();
  const context = await browser.newContext(phone);
  page = await context.newPage();
  page.on("console", (m) => {
    if (m.type() === "error") errors.push(`console error: ${m.text()}`);
    else log.push(m.text());
  });
  page.on("pageerror", (e) => errors.push(`page error: ${e.message}`));
  const cdp = await context.newCDPSession(page);
  const finger = (type, x, y) => cdp.send("Input.dispatchTouchEvent",
    { type, touchPoints: type === "touchEnd" ? [] : [{ x, y, id: 7 }] });

  // The festival's clock runs four times as fast, so day 1's first talk comes soon.
  await page.goto(`${url}index.html?speed=4`);
  await page.waitForFunction(() => window.pandalFirstFrameAt !== undefined, null, { timeout: 30000 });
  await shown("Canvas/Play");
  await shot("title");
  await tap("Canvas/Play");

  // The scheduling day: the clock stands still until every task is assigned.
  await shown("HUD/Controls/Stack/StartClock");
  await holds("expect @dayCount.Value 0");
  await shot("festival");
  await tap("HUD/Controls/Stack/StartClock");
  await logged("Start Timer Called");
  await shot("clock-started");

  await tap("HUD/Controls/Stack/PlanTasks");
  await holds("expect Tasks/TaskList:PanelGroup.alpha 1");
  await shot("task-list");
  const row = "Tasks/TaskList/Viewport/Content/StatueRow";
  await tap(row);
  await shown(`${row}/Popup`);
  await shot("task-popup");
  await tap(`${row}/Popup/Volunteers`);
  await holds("expect Panels/VolunteerList:PanelGroup.alpha 1");
  await shot("volunteer-list");
  // The talk buttons lie under the lists: a finger on one stays with the list.
  const mentor = await locate("HUD/Talk/AskMentor");
  await page.touchscreen.tap(mentor.x + mentor.width / 2, mentor.y + mentor.height / 2);
  await page.waitForTimeout(150);
  const chat = await check("expect Dialogue/Chat:PanelGroup.alpha 0");
  if (chat !== "") throw new Error(`a tap on the task list started the mentor's chat: ${chat}`);
  await tap("Panels/VolunteerList/Box/List/Content/Ayush/Assign");
  await holds("expect Panels/BudgetPanel:PanelGroup.alpha 1");
  await shot("budget-panel");

  // The budget: a finger drags the slider's handle to about a third of the track.
  const track = await locate("Panels/BudgetPanel/Box/Slider");
  const handle = await shown("Panels/BudgetPanel/Box/Slider/HandleArea/Handle");
  const from = { x: handle.x + handle.width / 2, y: handle.y + handle.height / 2 };
  const to = { x: track.x + track.width / 3, y: from.y };
  await finger("touchStart", from.x, from.y);
  for (let i = 1; i <= 8; ++i) {
    await finger("touchMove", from.x + (to.x - from.x) * i / 8, from.y);
    await page.waitForTimeout(30);
  }
  await page.waitForTimeout(100);
  await finger("touchEnd");
  const budget = Number(await read("Panels/BudgetPanel/Box/Slider:Slider.value"));
  const most = Number(await read("Panels/BudgetPanel/Box/Slider:Slider.maxValue"));
  if (!(budget > most * 0.2 && budget < most * 0.5)) throw new Error(`the dragged budget is ${budget} of ${most}`);
  const amount = await read("Panels/BudgetPanel/Box/Amount:Text.text");
  if (amount !== `"Budget : ${budget}"` && amount !== `Budget : ${budget}`) throw new Error(`the budget panel says ${amount}`);
  await shot("budget-dragged");
  await tap("Panels/BudgetPanel/Box/Confirm");
  await holds("expect @statueTask.assignedVolunteers[0].volunteerName Ayush");
  await holds(`expect @statueTask.budgetAllocated ${budget}`);
  await holds("expect Panels/BudgetPanel:PanelGroup.alpha 0");
  await shot("volunteer-assigned");
  await tap("Panels/VolunteerList/Box/Close");
  await holds("expect Panels/VolunteerList:PanelGroup.alpha 0");

  // The bhog kitchen's row lies further down: a finger pushes the list up until it shows whole.
  const view = await locate("Tasks/TaskList/Viewport");
  const prasad = "Tasks/TaskList/Viewport/Content/PrasadRow";
  await until("the bhog row to scroll into view", async () => {
    const at = await locate(prasad);
    if (at.y >= view.y && at.y + at.height <= view.y + view.height) return true;
    const x = view.x + view.width * 0.3, y = view.y + view.height * 0.8;
    await finger("touchStart", x, y);
    for (let i = 1; i <= 6; ++i) {
      await finger("touchMove", x, y - view.height * 0.1 * i);
      await page.waitForTimeout(30);
    }
    await finger("touchEnd");
    await page.waitForTimeout(400);
    return false;
  }, 10000);
  await shot("task-list-scrolled");
  await tap(prasad);
  await tap(`${prasad}/Popup/Vendors`);
  await holds("expect Panels/VendorList:PanelGroup.alpha 1");
  await shot("vendor-list");
  await tap("Panels/VendorList/Box/List/Content/MitraCaterers/Choose");
  await holds("expect Panels/Shop:PanelGroup.alpha 1");
  await shot("shop");
  for (let i = 0; i < 3; ++i) await tap("Panels/Shop/Box/List/Content/FoodRow/Plus");
  await holds("expect Panels/Shop:ShopUI.cartValue 3");
  await shot("shop-cart");
  await tap("Panels/Shop/Box/Order");
  await holds("expect @prasadTask.assignedVendors[0].vendorName \"Mitra Caterers\"");
  await holds("expect @prasadTask.noOfItemsOrdered 3");
  await tap("Panels/Shop/Box/Close");
  await holds("expect Panels/Shop:PanelGroup.alpha 0");
  await tap("Panels/VendorList/Box/Close");
  await holds("expect Panels/VendorList:PanelGroup.alpha 0");
  await tap("Tasks/TaskList/Header/Close");
  await holds("expect Tasks/TaskList:PanelGroup.alpha 0");

  // The rest to the default volunteer; the day ends at the next minute step.
  await tap("HUD/Controls/Stack/AssignAll");
  await shown("HUD/Notification/Box/Continue");
  await holds("expect Clock:TaskMaster.unassignedTasks 0");
  await holds("expect @statueTask.assignedVolunteers[0].volunteerName Ayush");
  await shot("day-end");
  await tap("HUD/Notification/Box/Continue");
  await logged("Day 1 Started");
  await holds("expect-active HUD/Controls/Stack/StartClock no");
  await holds("expect @dayCount.Value 1");
  await shot("day-one");

  // Day 1: Ayush's talk about the statue falls due and marks him on the map.
  await logged("Spawning conversation for Ayush_Statue", 40000);
  const marker = "World/City/Characters/Ayush/Question";
  await shown(marker);
  await shot("volunteer-marked");

  await walkTo("Ayush", finger);
  await shot("talk");

  // Reading on by taps until the choices come; then the first choice.
  await readToChoices();
  await shot("choices");
  const chosen = await read("Dialogue/Venue/Choices/Choice0/Label:Text.text");
  // A choice set rests a moment after it appears, so a tap meant for the line picks nothing.
  await until("the choices to take a tap", async () =>
    (await check("expect Dialogue/Venue/Choices/Choice0:Button.interactable true")) === "");
  await tap("Dialogue/Venue/Choices/Choice0");
  await until("the choice to be taken", async () => !(await locate("Dialogue/Venue/Choices/Choice0")).active);
  await shot("chosen");
  console.log(`chose ${chosen}`);

  // The talk goes on to the storage's picture lock: the jigsaw, each piece
  // dragged by a finger from the tray onto its place.
  await readOnUntil("the jigsaw to open", async () => (await check("expect-active Puzzles/Jigsaw yes")) === "");
  await page.waitForTimeout(300);
  await shot("jigsaw");
  for (let i = 0; i < 10; ++i) {
    const piece = `Puzzles/Jigsaw/Piece${i}`;
    if ((await check(`expect ${piece}:piecesScript.InRightPosition true`)) === "") continue;
    // A task's stage card may come over the board: it takes the finger until carried on.
    if ((await check("expect-active Tasks/Stage yes")) === "") {
      await tap("Tasks/Stage/CarryOn");
      await holds("expect-active Tasks/Stage no");
    }
    const [x, y] = numbers(await read(`${piece}:piecesScript.RightPosition`));
    const to = await page.evaluate(([px, py]) => window.pandalWorldToPage(px, py), [x, y]);
    // A piece let go short of its place goes back to the tray: then it is picked up again.
    await until(`${piece} to rest on its place`, async () => {
      if ((await check(`expect ${piece}:piecesScript.InRightPosition true`)) === "") return true;
      await drag(finger, await locate(piece), to);
      return false;
    }, 12000);
  }
  await shown("Puzzles/Jigsaw/Screen/Solved/Close");
  await shot("jigsaw-solved");
  await tap("Puzzles/Jigsaw/Screen/Solved/Close");
  await holds("expect-active Puzzles/Jigsaw no");
  await readOnUntil("the talk with Ayush to end", async () =>
    (await check("expect Dialogue/Venue/DialogBox:PanelGroup.alpha 0")) === "");

  // At dusk Panditji's talk: his question, then the picture quiz of the yantras,
  // answered by tapping the right pictures and Check.
  await logged("Spawning conversation for Bodhon_Evening", 60000);
  await shown("World/City/Characters/Panditji/Question");
  await walkTo("Panditji", finger);
  await readToChoices();
  await tap("Dialogue/Venue/Choices/Choice0");
  await readOnUntil("the picture quiz to open", async () => (await check("expect-active Puzzles/QuizYantra yes")) === "");
  await shot("quiz");
  for (let i = 0; ; ++i) {
    const tile = `Puzzles/QuizYantra/Box/Pictures/Tile${i}`;
    const at = await locate(tile);
    if (!at) break;
    const right = (await read(`${tile}:PuzzleImage.isCorrectImage`)) === "true";
    const on = (await read(`${tile}:Toggle.isOn`)) === "true";
    if (right !== on) await tap(tile);
  }
  await shot("quiz-answered");
  await tap("Puzzles/QuizYantra/Box/Check");
  await shown("Puzzles/QuizYantra/Correct/Box/Close");
  await shot("quiz-right");
  await tap("Puzzles/QuizYantra/Correct/Box/Close");
  await holds("expect-active Puzzles/QuizYantra no");
  await readOnUntil("the talk with Panditji to end", async () =>
    (await check("expect Dialogue/Venue/DialogBox:PanelGroup.alpha 0")) === "");

  // The day's end: its notice, and Continue to the next day.
  await shown("HUD/Notification/Box/Continue", 90000);
  await shot("day-one-end");
  await tap("HUD/Notification/Box/Continue");
  await logged("Day 2 Started");
  await shot("day-two");
  if (errors.length) throw new Error(errors.join("\n"));
} catch (e) {
  failure = e;
} finally {
  if (failure && page) await page.screenshot({ path: path.join(shotDir, "failed.png") }).catch(() => {});
  if (browser) await browser.close();
  server.kill();
}

console.log(`played in ${((Date.now() - started) / 1000).toFixed(1)} s`);
if (failure) {
  console.log(String(failure && failure.stack ? failure.stack : failure));
  console.log(`log tail:\n${log.slice(-20).join("\n")}`);
  process.exit(1);
}
