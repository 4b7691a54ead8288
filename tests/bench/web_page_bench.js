// Web page benchmark: what the page weighs and what it costs to run, beside
// the native build on the same machine.
//
// usage: node web_page_bench.js PAGE_FOLDER NATIVE_BIN_FOLDER NATIVE_LIB ASSETS [--rounds R] [--seconds S]
//
// - Weight: each file of the page (the game's .wasm, .js and .data, and
//   the page's own files) and its gzip -9 size, against the native game:
//   the program, the library and the pictures and card database it reads.
// - First frame: from navigation to the first picture the program puts on
//   the canvas, in headless Chromium, min / median / max over the rounds.
// - CPU: the share of one core that the browser's processes use over S
//   seconds (default 10) for a page that runs nothing (the browser's own
//   cost), for the idle title and for a frame that changes
//   every time (the animation probe: the game's background and a moving
//   card), against the native program in a window of Xvfb doing the same.
// - Idle title, what the page does a second: the timers it sets (each one
//   wakes the page: the program's loop sleeps on them) and the pictures it
//   puts on the canvas (none, for a frame that repeats).
"use strict";

const childProcess = require("child_process");
const fs = require("fs");
const os = require("os");
const path = require("path");
const zlib = require("zlib");
const web = require("../web/browser");

const args = process.argv.slice(2);
const option = (name, fallback) => {
  const at = args.indexOf(name);
  return at >= 0 ? Number(args.splice(at, 2)[1]) : fallback;
};
const rounds = option("--rounds", 5);
const seconds = option("--seconds", 10);
const [pageDir, nativeBin, nativeLib, assets] = args.map((arg) => path.resolve(arg));
const ticksPerSecond = Number(childProcess.execSync("getconf CLK_TCK").toString());

function gzipSize(file) {
  return zlib.gzipSync(fs.readFileSync(file), { level: 9 }).length;
}

function filesUnder(folder) {
  return fs.readdirSync(folder, { withFileTypes: true, recursive: true })
    .filter((entry) => entry.isFile())
    .map((entry) => path.join(entry.parentPath || entry.path, entry.name));
}

function kb(bytes) {
  return (bytes / 1024).toFixed(0) + " KB";
}

function weight() {
  console.log("## Weight\n\n| file | bytes | gzip -9 |\n|---|---|---|");
  let total = 0, totalGzip = 0;
  for (const name of ["tovra_game.wasm", "tovra_game.js", "tovra_game.data", "index.html", "page.js", "fonts-licence.txt"]) {
    const file = path.join(pageDir, name);
    const size = fs.statSync(file).size, packed = gzipSize(file);
    total += size;
    totalGzip += packed;
    console.log(`| ${name} | ${kb(size)} | ${kb(packed)} |`);
  }
  console.log(`| page, all | ${kb(total)} | ${kb(totalGzip)} |`);
  let native = 0, nativeGzip = 0;
  const nativeFiles = [path.join(nativeBin, "tovra_game"), fs.realpathSync(nativeLib), ...filesUnder(path.join(assets, "image")), ...filesUnder(path.join(assets, "xml"))];
  for (const file of nativeFiles) {
    native += fs.statSync(file).size;
    nativeGzip += gzipSize(file);
  }
  console.log(`| native: program, library, pictures, database (not stripped; no fonts, no SDL and the others) | ${kb(native)} | ${kb(nativeGzip)} |\n`);
}

function summary(values, unit) {
  const sorted = [...values].sort((a, b) => a - b);
  const median = sorted[Math.floor(sorted.length / 2)];
  return `${sorted[0].toFixed(1)} / ${median.toFixed(1)} / ${sorted[sorted.length - 1].toFixed(1)} ${unit}`;
}

// The processes under pid, and their CPU ticks so far.
function treeTicks(rootPid) {
  const children = new Map();
  for (const entry of fs.readdirSync("/proc")) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${entry}/stat`, "utf8");
      const fields = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
      const parent = Number(fields[1]);
      if (!children.has(parent)) children.set(parent, []);
      children.get(parent).push({ pid: Number(entry), ticks: Number(fields[11]) + Number(fields[12]) });
    } catch {}
  }
  let ticks = 0;
  const visit = (pid) => {
    for (const child of children.get(pid) || []) {
      ticks += child.ticks;
      visit(child.pid);
    }
  };
  visit(rootPid);
  try {
    const stat = fs.readFileSync(`/proc/${rootPid}/stat`, "utf8");
    const fields = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
    ticks += Number(fields[11]) + Number(fields[12]);
  } catch {}
  return ticks;
}

async function cpuShare(pid, wait) {
  const before = treeTicks(pid), started = Date.now();
  await new Promise((resolve) => setTimeout(resolve, wait * 1000));
  const used = (treeTicks(pid) - before) / ticksPerSecond;
  return (100 * used) / ((Date.now() - started) / 1000);
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

async function browserRuns(address) {
  const firstFrames = [], idle = [], animated = [], blank = [], timers = [], pictures = [];
  for (let round = 0; round < rounds; ++round) {
    const browser = await web.launchBrowser();
    const pid = browser.process().pid;
    const page = await browser.newPage();
    await page.setViewport({ width: 800, height: 700 });
    // The first picture the program puts on the canvas, in the page's time
    // from navigation.
    await page.evaluateOnNewDocument(() => {
      window.tovraCounts = { timers: 0, pictures: 0 };
      const put = CanvasRenderingContext2D.prototype.putImageData;
      CanvasRenderingContext2D.prototype.putImageData = function (...rest) {
        if (window.tovraFirstPicture === undefined) window.tovraFirstPicture = performance.now();
        ++window.tovraCounts.pictures;
        return put.apply(this, rest);
      };
      const setTimer = window.setTimeout;
      window.setTimeout = function (...rest) {
        ++window.tovraCounts.timers;
        return setTimer.apply(this, rest);
      };
    });
    await page.goto(address + "index.html?renderer=software", { waitUntil: "load" });
    await page.waitForFunction("window.tovraFirstPicture !== undefined", { timeout: 60000, polling: 5 });
    firstFrames.push(await page.evaluate(() => window.tovraFirstPicture));
    await sleep(2000);
    const countsBefore = await page.evaluate(() => ({ ...window.tovraCounts, at: performance.now() }));
    idle.push(await cpuShare(pid, seconds));
    const countsAfter = await page.evaluate(() => ({ ...window.tovraCounts, at: performance.now() }));
    const elapsed = (countsAfter.at - countsBefore.at) / 1000;
    timers.push((countsAfter.timers - countsBefore.timers) / elapsed);
    pictures.push((countsAfter.pictures - countsBefore.pictures) / elapsed);
    // What the browser costs with a page that runs nothing.
    await page.goto(address + "fonts-licence.txt", { waitUntil: "load" });
    await sleep(1000);
    blank.push(await cpuShare(pid, seconds));
    await page.goto(address + "index.html?renderer=software&program=animation_probe", { waitUntil: "load" });
    await page.waitForFunction("window.tovraFirstPicture !== undefined", { timeout: 60000, polling: 50 });
    await sleep(1000);
    // The probe runs ten seconds at 60 frames a second.
    animated.push(await cpuShare(pid, Math.min(seconds, 8)));
    await browser.close();
  }
  return { firstFrames, idle, animated, blank, timers, pictures };
}

function nativeRuns() {
  const idle = [], animated = [];
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), "tovra-bench-"));
  for (const name of ["image", "xml"]) fs.symlinkSync(path.join(assets, name), path.join(folder, name));
  const run = async (program, programArgs, wait) => {
    const child = childProcess.spawn("xvfb-run", ["-a", "-s", "-screen 0 1024x768x24", program, ...programArgs], {
      cwd: folder,
      env: { ...process.env, TOVRA_MEDIA_RENDERER: "software", SDL_AUDIODRIVER: "dummy" },
      stdio: "ignore",
    });
    await sleep(3000);
    const share = await cpuShare(child.pid, wait);
    child.kill("SIGTERM");
    await new Promise((resolve) => child.on("exit", resolve));
    return share;
  };
  return (async () => {
    for (let round = 0; round < rounds; ++round) {
      idle.push(await run(path.join(nativeBin, "tovra_game"), [], seconds));
      animated.push(await run(path.join(nativeBin, "web_animation_probe"), [String(60 * (seconds + 10))], seconds));
    }
    fs.rmSync(folder, { recursive: true, force: true });
    return { idle, animated };
  })();
}

(async () => {
  weight();
  const folder = web.pageFolder(pageDir);
  const server = await web.serve(folder);
  const browser = await browserRuns(server.address);
  server.stop();
  fs.rmSync(folder, { recursive: true, force: true });
  const native = await nativeRuns();
  console.log(`## Running (${rounds} rounds, min / median / max; CPU in % of one core over ${seconds} s)\n`);
  console.log("| measure | browser (headless Chromium, software renderer) | native window (Xvfb, software renderer) |\n|---|---|---|");
  console.log(`| navigation to first frame | ${summary(browser.firstFrames, "ms")} | |`);
  console.log(`| a page that runs nothing | ${summary(browser.blank, "%")} | |`);
  console.log(`| idle title | ${summary(browser.idle, "%")} | ${summary(native.idle, "%")} |`);
  console.log(`| idle title: timers set a second | ${summary(browser.timers, "")} | |`);
  console.log(`| idle title: pictures put on the canvas a second | ${summary(browser.pictures, "")} | |`);
  console.log(`| frame changing every time | ${summary(browser.animated, "%")} | ${summary(native.animated, "%")} |`);
})().catch((error) => {
  console.error(error);
  process.exit(1);
});
