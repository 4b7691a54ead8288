// The scripted games of the end-to-end suite played in headless Chromium:
// the console and every file the game writes (the script's captures) equal
// the native headless run's byte for byte.
//   node game_play_test.js NATIVE_GAME PAGE_FOLDER ASSETS SCRIPT SEED
"use strict";

const fs = require("fs");
const os = require("os");
const path = require("path");
const web = require("./browser");

const [nativeGame, pageDir, assets, script] = process.argv.slice(2, 6).map((arg) => path.resolve(arg));
const seed = process.argv[6];

function nativeFolder() {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), "tovra-native-"));
  for (const name of ["image", "xml"]) fs.symlinkSync(path.join(assets, name), path.join(folder, name));
  fs.copyFileSync(script, path.join(folder, path.basename(script)));
  return folder;
}

function writtenFiles(folder) {
  const files = {};
  for (const name of fs.readdirSync(folder)) {
    const file = path.join(folder, name);
    if (name === path.basename(script) || !fs.lstatSync(file).isFile()) continue;
    files[name] = fs.readFileSync(file);
  }
  return files;
}

(async () => {
  const scriptName = path.basename(script);
  const native = nativeFolder();
  const nativeRun = web.runNative(nativeGame, native, { TOVRA_MEDIA_SEED: seed, TOVRA_MEDIA_SCRIPT: scriptName });
  if (nativeRun.status !== 0) web.fail("the native game ended with " + nativeRun.status + "\n" + nativeRun.stderr);
  const nativeFiles = writtenFiles(native);
  // The log says how each run was started; the rest must agree.
  delete nativeFiles["Log.txt"];
  const captures = Object.keys(nativeFiles).filter((name) => name.endsWith(".bmp"));
  if (captures.length === 0) web.fail("the native run captured nothing: the script takes no captures?");

  let failures = [];
  try {
    const run = await web.withServedPage(web.pageFolder(pageDir, { [scriptName]: script }), (browser, address) =>
      web.playToEnd(browser, address, { headless: "1", script: scriptName, seed }),
    );
    if (run.exitStatus !== 0) failures.push("the game in the browser ended with " + run.exitStatus + " " + (run.abort || "") + "\n" + run.log.join("\n"));
    const nativeLines = web.linesOf(nativeRun.stdout);
    const webLines = run.console;
    const count = Math.max(nativeLines.length, webLines.length);
    for (let i = 0; i < count; ++i) {
      if (nativeLines[i] !== webLines[i]) {
        failures.push("console line " + (i + 1) + ": native " + JSON.stringify(nativeLines[i]) + ", browser " + JSON.stringify(webLines[i]));
        break;
      }
    }
    delete run.files["Log.txt"];
    let kept = null;
    for (const name of Object.keys(nativeFiles)) {
      if (!run.files[name]) failures.push(name + " was not written in the browser");
      else if (!run.files[name].equals(nativeFiles[name])) {
        // Both kept for a look.
        kept = kept || fs.mkdtempSync(path.join(os.tmpdir(), "tovra-web-differ-"));
        fs.writeFileSync(path.join(kept, "native-" + name), nativeFiles[name]);
        fs.writeFileSync(path.join(kept, "browser-" + name), run.files[name]);
        failures.push(name + " differs from the native run's (both kept in " + kept + ")");
      }
    }
    for (const name of Object.keys(run.files)) {
      if (!nativeFiles[name]) failures.push(name + " was written in the browser only");
    }
    if (run.errors.length) failures.push("page errors: " + run.errors.join("\n"));
    console.log(nativeLines.length + " console lines and " + captures.length + " captures compared (" + captures.join(" ") + ")");
  } finally {
    fs.rmSync(native, { recursive: true, force: true });
  }
  if (failures.length) web.fail(failures.join("\n"));
  console.log("PASS");
})().catch((error) => web.fail(error.stack || String(error)));
