// Keys sent by the browser driver, not by a script, move the game in a
// window of the page from the title to the card draw: the title's name and
// then the card draw's "プレイヤー" show on the canvas as the native
// headless run captures them.
//   node keys_test.js NATIVE_GAME PAGE_FOLDER ASSETS
"use strict";

const fs = require("fs");
const os = require("os");
const path = require("path");
const web = require("./browser");

const [nativeGame, pageDir, assets] = process.argv.slice(2).map((arg) => path.resolve(arg));
// Places that stay still once their scene is shown: the title's name, and
// the card draw's heading over the player's cards.
const kTitleName = { x: 100, y: 120, width: 410, height: 70 };
const kCardDrawHeading = { x: 95, y: 60, width: 140, height: 40 };
// The canvas is RGB565 widened by the browser, the capture by the library.
const kTolerance = 8;

// A 24-bit bottom-up BMP, as the library captures.
function readBmp(file) {
  const data = fs.readFileSync(file);
  const offset = data.readUInt32LE(10), width = data.readInt32LE(18), height = data.readInt32LE(22);
  const stride = Math.ceil((width * 3) / 4) * 4;
  return {
    width,
    pixel(x, y) {
      const at = offset + (height - 1 - y) * stride + x * 3;
      return [data[at + 2], data[at + 1], data[at]];
    },
  };
}

// How many pixels of the region differ by more than the tolerance.
function differing(expected, png, region) {
  let count = 0;
  for (let y = region.y; y < region.y + region.height; ++y) {
    for (let x = region.x; x < region.x + region.width; ++x) {
      const at = (y * png.width + x) * 4;
      const want = expected.pixel(x, y);
      for (let c = 0; c < 3; ++c) {
        if (Math.abs(png.data[at + c] - want[c]) > kTolerance) {
          ++count;
          break;
        }
      }
    }
  }
  return count;
}

// The canvas's own pixels, RGBA: the software renderer draws it in 2D.
// (An element screenshot would not do: it leaves the canvas cleared.)
async function canvasPicture(page) {
  const picture = await page.evaluate(() => {
    const canvas = document.getElementById("canvas");
    const context = canvas.getContext("2d");
    if (!context) return null;
    return { width: canvas.width, height: canvas.height, data: Array.from(context.getImageData(0, 0, canvas.width, canvas.height).data) };
  });
  if (!picture) web.fail("the canvas has no 2D context: not drawn by the software renderer?");
  return picture;
}

async function waitForRegion(page, expected, region, what, seconds) {
  const until = Date.now() + seconds * 1000;
  let last = -1;
  while (Date.now() < until) {
    const png = await canvasPicture(page);
    if (png.width !== 800 || png.height !== 600) web.fail("the canvas is " + png.width + "x" + png.height + ", not 800x600");
    last = differing(expected, png, region);
    if (last === 0) return;
    await new Promise((resolve) => setTimeout(resolve, 200));
  }
  web.fail(what + " did not show: " + last + " pixels of it differ from the native capture");
}

(async () => {
  // The native captures of the two scenes, from a script that presses
  // Return as a player would.
  const native = fs.mkdtempSync(path.join(os.tmpdir(), "tovra-native-"));
  for (const name of ["image", "xml"]) fs.symlinkSync(path.join(assets, name), path.join(native, name));
  fs.writeFileSync(path.join(native, "keys.script"), "5 capture title.bmp\n10 key return down\n11 key return up\n400 capture draw.bmp\n401 quit\n");
  const run = web.runNative(nativeGame, native, { TOVRA_MEDIA_SEED: "5", TOVRA_MEDIA_SCRIPT: "keys.script" });
  if (run.status !== 0) web.fail("the native game ended with " + run.status + "\n" + run.stderr);
  const title = readBmp(path.join(native, "title.bmp")), draw = readBmp(path.join(native, "draw.bmp"));
  // Neither region may pass on the other scene's picture.
  const sceneDiffer = (a, b, region) => {
    let count = 0;
    for (let y = region.y; y < region.y + region.height; ++y)
      for (let x = region.x; x < region.x + region.width; ++x)
        if (a.pixel(x, y).some((v, c) => Math.abs(v - b.pixel(x, y)[c]) > kTolerance)) ++count;
    return count;
  };
  if (sceneDiffer(title, draw, kTitleName) === 0 || sceneDiffer(title, draw, kCardDrawHeading) === 0) {
    web.fail("the regions do not tell the title from the card draw");
  }

  try {
    await web.withServedPage(web.pageFolder(pageDir), async (browser, address) => {
      const page = await browser.newPage();
      // Room for the canvas at 800x600 beside the page's bar, so that the
      // library draws it unscaled.
      await page.setViewport({ width: 800, height: 700 });
      const errors = [];
      page.on("pageerror", (error) => errors.push(String(error)));
      await page.goto(address + "index.html?renderer=software&seed=5", { waitUntil: "load" });
      await waitForRegion(page, title, kTitleName, "the title", 60);
      // A window resized taller keeps the canvas's size, but SDL sets it
      // again, which clears it: the unchanged title must be shown again.
      await page.setViewport({ width: 800, height: 720 });
      await waitForRegion(page, title, kTitleName, "the title after a resize", 5);
      const onTitle = await canvasPicture(page);
      if (differing(draw, onTitle, kCardDrawHeading) === 0) web.fail("the card draw's heading shows on the title");
      await page.focus("#canvas");
      await page.keyboard.press("Enter");
      await waitForRegion(page, draw, kCardDrawHeading, "the card draw after Return", 30);
      if (errors.length) web.fail("page errors: " + errors.join("\n"));
      const state = await page.evaluate(() => window.tovra.exitStatus);
      if (state !== null) web.fail("the game ended in the browser (" + state + ")");
    });
  } finally {
    fs.rmSync(native, { recursive: true, force: true });
  }
  console.log("PASS");
})().catch((error) => web.fail(error.stack || String(error)));
