// A Chromium trace of the title's start, held as a phone at a slowed CPU: from
// the navigation to the first frame and the seconds after it. Writes the trace
// (open it in the browser's performance panel) and prints what the page's main
// thread did: its long tasks, and the functions that took the most time before
// the first frame and in each long frame after it. A build linked with
// --profiling-funcs names the WASM functions.
//
//   node bench/web/trace-start.mjs WEB_DIR OUT.json [--cpu 6] [--after 3000] [--no-samples]
//   node bench/web/trace-start.mjs OUT.json --report     (the summary of a trace written before)
import { readFileSync, writeFileSync } from "node:fs";
import { launchChromium, phone, serve } from "../../web/test/phone-browser.mjs";

const args = process.argv.slice(2);
const option = (name, fallback) => {
  const i = args.indexOf(name);
  return i >= 0 && i + 1 < args.length ? args[i + 1] : fallback;
};
const [dir, out] = args.filter((a, i) => !a.startsWith("--") && !(i > 0 && ["--cpu", "--after"].includes(args[i - 1])));
if (!dir || (!out && !args.includes("--report"))) {
  console.error("usage: trace-start.mjs WEB_DIR OUT.json [--cpu N] [--after MS]");
  process.exit(2);
}
const cpu = Number(option("--cpu", "6"));
// --report: only the summary of a trace written before.
if (args.includes("--report")) {
  const saved = JSON.parse(readFileSync(dir, "utf8"));
  report(saved.traceEvents, saved.firstFrame);
  process.exit(0);
}
const after = Number(option("--after", "3000"));

const { server, url } = await serve(dir);
const browser = await launchChromium();
try {
  const context = await browser.newContext(phone);
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  await cdp.send("Network.enable");
  await cdp.send("Network.setCacheDisabled", { cacheDisabled: true });
  if (cpu !== 1) await cdp.send("Emulation.setCPUThrottlingRate", { rate: cpu });
  const events = [];
  cdp.on("Tracing.dataCollected", (e) => events.push(...e.value));
  const done = new Promise((resolve) => cdp.once("Tracing.tracingComplete", resolve));
  await cdp.send("Tracing.start", {
    transferMode: "ReportEvents",
    traceConfig: {
      // --no-samples: task lengths without the sampling profiler's own cost.
      includedCategories: ["devtools.timeline", "disabled-by-default-devtools.timeline", "v8", "v8.execute",
        "blink.user_timing", "loading", "toplevel", "gpu", "v8.wasm"]
        .concat(args.includes("--no-samples") ? [] : ["disabled-by-default-v8.cpu_profiler"]),
    },
  });
  await page.goto(`${url}index.html`);
  await page.waitForFunction(() => window.pandalFirstFrameAt !== undefined, null, { timeout: 120000, polling: 50 });
  const firstFrame = await page.evaluate(() => window.pandalFirstFrameAt);
  await page.waitForTimeout(after);
  await cdp.send("Tracing.end");
  await done;
  writeFileSync(out, JSON.stringify({ traceEvents: events, firstFrame }));
  report(events, firstFrame);
} finally {
  await browser.close();
  server.kill();
}

function report(events, firstFrame) {
  const names = new Map();
  for (const e of events)
    if (e.ph === "M" && e.name === "thread_name") names.set(`${e.pid}:${e.tid}`, e.args.name);
  // The renderer's main thread: the one that ran the page's scripts.
  const counts = new Map();
  for (const e of events)
    if (e.name === "FunctionCall" || e.name === "EvaluateScript") {
      const key = `${e.pid}:${e.tid}`;
      counts.set(key, (counts.get(key) || 0) + 1);
    }
  const main = [...counts].sort((a, b) => b[1] - a[1])[0][0];
  const [pid, tid] = main.split(":").map(Number);
  // The navigation's start: time 0 of performance.now(), the page's clock.
  const nav = events.find((e) => e.name === "navigationStart" && e.pid === pid) ||
              events.find((e) => e.name === "TracingStartedInBrowser");
  const zero = nav ? nav.ts : Math.min(...events.filter((e) => e.ts > 0).map((e) => e.ts));
  const ms = (ts) => (ts - zero) / 1000;
  const first = firstFrame;

  const tasks = events.filter((e) => e.pid === pid && e.tid === tid && e.ph === "X" &&
                                     (e.name === "RunTask" || e.name === "ThreadControllerImpl::RunTask"));
  const inside = (task) => events.filter((e) => e.pid === pid && e.tid === tid && e.ph === "X" && e !== task &&
                                                e.ts >= task.ts && e.ts < task.ts + task.dur);
  console.log(`first frame at ${first.toFixed(1)} ms (page clock); main thread ${names.get(main) || main}`);
  console.log("main thread tasks of 8 ms or more (start ms, length ms: what ran in it)");
  for (const t of tasks.filter((t) => t.dur >= 8000).sort((a, b) => a.ts - b.ts)) {
    const parts = new Map();
    for (const e of inside(t))
      if (e.dur >= 1000) parts.set(e.name, Math.max(parts.get(e.name) || 0, e.dur / 1000));
    const what = [...parts].sort((a, b) => b[1] - a[1]).slice(0, 6).map(([n, d]) => `${n} ${d.toFixed(1)}`).join(", ");
    console.log(`  ${ms(t.ts).toFixed(1).padStart(8)} ${(t.dur / 1000).toFixed(1).padStart(7)}: ${what}`);
  }

  // The sampled profile: each sample's function, by time.
  const nodes = new Map();
  const samples = [];
  // The main thread's profile; its chunks come from the profiler's own thread, named by the profile's id.
  const profile = events.find((e) => e.name === "Profile" && e.pid === pid && e.tid === tid);
  let time = profile ? profile.args.data.startTime : 0;
  for (const e of events.filter((e) => profile && e.name === "ProfileChunk" && e.pid === pid && e.id === profile.id)
                         .sort((a, b) => a.ts - b.ts)) {
    const data = e.args.data || {};
    for (const n of (data.cpuProfile && data.cpuProfile.nodes) || []) nodes.set(n.id, n);
    const ids = (data.cpuProfile && data.cpuProfile.samples) || [];
    const deltas = data.timeDeltas || [];
    for (let i = 0; i < ids.length; ++i) {
      time += deltas[i] || 0;
      samples.push({ at: ms(time), id: ids[i] });
    }
  }
  const label = (id) => {
    const n = nodes.get(id);
    const f = n && n.callFrame;
    if (!f) return "?";
    // C++ names without their parameters and template arguments.
    let name = f.functionName || "(anonymous)";
    for (let shorter; (shorter = name.replace(/<[^<>]*>/g, "")) !== name;) name = shorter;
    name = name.replace(/ const$/, "");
    // The parameter list: the last bracket and what matches it.
    for (let depth = 0, i = name.length - 1; name.endsWith(")") && i > 0; --i) {
      if (name[i] === ")") ++depth;
      else if (name[i] === "(" && --depth === 0) {
        name = name.slice(0, i);
        break;
      }
    }
    name = name.replace(/std::__2::/g, "std::");
    return `${name}${f.url && !f.url.endsWith(".wasm") ? " " + f.url.split("/").pop() + ":" + f.lineNumber : ""}`;
  };
  // Inclusive time of a function: any sample with it on the stack.
  const parents = new Map();
  for (const n of nodes.values()) {
    if (n.parent !== undefined) parents.set(n.id, n.parent);
    for (const c of n.children || []) parents.set(c, n.id);
  }
  const stackOf = (id) => {
    const names = new Set();
    for (; id !== undefined; id = parents.get(id)) names.add(label(id));
    return names;
  };
  // Time between FROM and TO by the names each sample counts for (its own function, or its whole stack).
  const timeBy = (from, to, count, namesOf) => {
    const total = new Map();
    let prev = null;
    for (const s of samples) {
      const d = prev && prev.at >= from && s.at <= to ? s.at - prev.at : 0;
      prev = s;
      if (s.at < from || s.at > to) continue;
      for (const name of namesOf(s.id)) total.set(name, (total.get(name) || 0) + d);
    }
    return [...total].sort((a, b) => b[1] - a[1]).slice(0, count);
  };
  const top = (from, to, count) => timeBy(from, to, count, (id) => [label(id)]);
  const inclusive = (from, to, count) => timeBy(from, to, count, stackOf);
  const print = (title, rows) => {
    console.log(title);
    for (const [n, d] of rows) console.log(`  ${d.toFixed(1).padStart(7)} ${n}`);
  };
  if (!samples.length) return;
  print("before the first frame, self time (ms)", top(0, first, 25));
  print("before the first frame, inclusive (ms)", inclusive(0, first, 30));
  const long = tasks.filter((t) => t.name === "ThreadControllerImpl::RunTask" && t.dur >= 25000 && ms(t.ts) < first + 5000);
  for (const t of long) {
    const from = ms(t.ts), to = ms(t.ts + t.dur);
    print(`task at ${from.toFixed(0)} ms, ${(t.dur / 1000).toFixed(1)} ms, self time`, top(from, to, 10));
    print(`  inclusive`, inclusive(from, to, 16));
  }
}
