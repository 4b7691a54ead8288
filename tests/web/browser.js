// What the web tests share: the page served from a scratch folder by the
// project's own server, and headless Chromium driven by puppeteer-core.
"use strict";

const childProcess = require("child_process");
const fs = require("fs");
const os = require("os");
const path = require("path");

const root = path.resolve(__dirname, "..", "..");
// ctest's code for a skipped test.
const kSkipped = 77;

function fail(message) {
  console.log("FAIL: " + message);
  process.exit(1);
}

// A test skips only where no browser can run at all; in CI it must run.
function skip(message) {
  if (process.env.CI) fail(message + " (CI must run the browser tests)");
  console.log("SKIP: " + message);
  process.exit(kSkipped);
}

function findOnPath(names) {
  for (const folder of (process.env.PATH || "").split(":")) {
    for (const name of names) {
      const candidate = path.join(folder, name);
      try {
        fs.accessSync(candidate, fs.constants.X_OK);
        return candidate;
      } catch {}
    }
  }
  return null;
}

function chromiumPath() {
  if (process.env.TOVRA_CHROMIUM) return process.env.TOVRA_CHROMIUM;
  return findOnPath(["chromium", "chromium-browser", "google-chrome"]);
}

function loadPuppeteer() {
  try {
    return require(path.join(root, "node_modules", "puppeteer-core"));
  } catch (error) {
    skip("puppeteer-core is not installed (tools/web/build-deps.sh installs it): " + error.message);
  }
}

// A folder holding the page's files (linked) and the test's own extras.
function pageFolder(pageDir, extras = {}) {
  const page = path.resolve(pageDir);
  if (!fs.existsSync(path.join(page, "tovra_game.js"))) {
    fail("no web page in " + page + " (tools/web/build-page.sh builds it)");
  }
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), "tovra-web-"));
  for (const name of fs.readdirSync(page)) fs.symlinkSync(path.join(page, name), path.join(folder, name));
  for (const [name, source] of Object.entries(extras)) fs.copyFileSync(source, path.join(folder, name));
  return folder;
}

// Serves the folder; resolves to the address and a stop function.
function serve(folder) {
  return new Promise((resolve, reject) => {
    const server = childProcess.spawn("python3", [path.join(root, "tools", "web", "serve.py"), folder, "--port", "0", "--quiet"], {
      stdio: ["ignore", "pipe", "inherit"],
    });
    // Also when a test fails and exits at once.
    process.on("exit", () => server.kill());
    let text = "";
    server.stdout.on("data", (chunk) => {
      text += chunk;
      const line = /^(http:\/\/\S+)\n/.exec(text);
      if (line) resolve({ address: line[1], stop: () => server.kill() });
    });
    server.on("exit", (code) => reject(new Error("the page's server ended (" + code + ")")));
  });
}

// TOVRA_WEB_BROWSER=firefox runs the tests in Firefox instead, through
// WebDriver BiDi (TOVRA_FIREFOX, or firefox-esr or firefox on PATH).
async function launchFirefox() {
  const executable = process.env.TOVRA_FIREFOX || findOnPath(["firefox-esr", "firefox"]);
  if (!executable) skip("no Firefox on PATH (set TOVRA_FIREFOX to one)");
  const puppeteer = loadPuppeteer();
  return launchWithProfile("Firefox", executable, (userDataDir) =>
    puppeteer.launch({
      browser: "firefox",
      executablePath: executable,
      headless: true,
      userDataDir,
      extraPrefsFirefox: { "media.autoplay.default": 0, "dom.min_background_timeout_value": 4 },
    }),
  );
}

async function launchBrowser() {
  if (process.env.TOVRA_WEB_BROWSER === "firefox") return launchFirefox();
  const executable = chromiumPath();
  if (!executable) skip("no Chromium on PATH (set TOVRA_CHROMIUM to one)");
  const puppeteer = loadPuppeteer();
  const args = [
    "--disable-gpu",
    "--disable-background-networking",
    "--disable-component-update",
    "--disable-sync",
    "--no-first-run",
    // A page in a background tab or a hidden headless window is otherwise
    // slowed to a timer a second.
    "--disable-background-timer-throttling",
    "--disable-renderer-backgrounding",
    "--autoplay-policy=no-user-gesture-required",
  ];
  if (process.getuid?.() === 0) args.push("--no-sandbox");
  return launchWithProfile("Chromium", executable, (userDataDir) =>
    puppeteer.launch({ executablePath: executable, headless: true, args, userDataDir }),
  );
}

// Starts a browser with a profile folder of its own, removed when it
// closes; a browser that cannot start here skips the test.
async function launchWithProfile(name, executable, launch) {
  const userDataDir = fs.mkdtempSync(path.join(os.tmpdir(), "tovra-" + name.toLowerCase() + "-"));
  try {
    const browser = await launch(userDataDir);
    const close = browser.close.bind(browser);
    browser.close = async () => {
      await close();
      fs.rmSync(userDataDir, { recursive: true, force: true });
    };
    return browser;
  } catch (error) {
    fs.rmSync(userDataDir, { recursive: true, force: true });
    skip(name + " " + executable + " does not start here: " + error.message);
  }
}

// Serves the page folder, starts the browser and hands both to use; the
// browser, the server and the folder are taken down however use ends.
async function withServedPage(folder, use) {
  const server = await serve(folder);
  try {
    const browser = await launchBrowser();
    try {
      return await use(browser, server.address);
    } finally {
      await browser.close();
    }
  } finally {
    server.stop();
    fs.rmSync(folder, { recursive: true, force: true });
  }
}

async function playToEnd(browser, address, query, timeoutSeconds = 240) {
  const page = await browser.newPage();
  const errors = [];
  page.on("pageerror", (error) => errors.push(String(error)));
  await page.goto(address + "index.html?" + new URLSearchParams(query), { waitUntil: "load" });
  try {
    await page.waitForFunction("window.tovra && window.tovra.exitStatus !== null", {
      timeout: timeoutSeconds * 1000,
      polling: 200,
    });
  } catch (error) {
    const state = await page.evaluate(() => window.tovra && { console: window.tovra.console, log: window.tovra.log });
    fail("the game did not end in the browser: " + error.message + "\n" + JSON.stringify(state, null, 1) + "\n" + errors.join("\n"));
  }
  const result = await page.evaluate(() => ({
    console: window.tovra.console,
    log: window.tovra.log,
    exitStatus: window.tovra.exitStatus,
    abort: window.tovra.abort,
    names: Object.keys(window.tovra.files),
  }));
  // One file at a time, in base64: the whole set as numbers is too much for
  // one message.
  result.files = {};
  for (const name of result.names) {
    const text = await page.evaluate((file) => {
      const bytes = window.tovra.files[file];
      let binary = "";
      for (let at = 0; at < bytes.length; at += 0x8000) binary += String.fromCharCode(...bytes.subarray(at, at + 0x8000));
      return btoa(binary);
    }, name);
    result.files[name] = Buffer.from(text, "base64");
  }
  result.errors = errors;
  result.page = page;
  return result;
}

// Runs a native program headless in a scratch folder; resolves to its
// stdout, stderr, status and the files it wrote there.
function runNative(program, folder, environment, args = []) {
  const run = childProcess.spawnSync(program, args, {
    cwd: folder,
    env: { ...process.env, TOVRA_MEDIA_HEADLESS: "1", SDL_VIDEODRIVER: "dummy", SDL_AUDIODRIVER: "dummy", ...environment },
    timeout: 240000,
    maxBuffer: 64 << 20,
  });
  if (run.error) fail("the native " + program + " did not run: " + run.error.message);
  return { stdout: run.stdout.toString("utf8"), stderr: run.stderr.toString("utf8"), status: run.status };
}

function linesOf(text) {
  const lines = text.split("\n");
  if (lines[lines.length - 1] === "") lines.pop();
  return lines;
}

module.exports = { root, fail, skip, pageFolder, serve, launchBrowser, withServedPage, playToEnd, runNative, linesOf };
