// In a window of the page, the sound probe plays through the browser's
// audio output (SDL's Web Audio backend), its play of type 0 waits while
// the page goes on, and what it mixed on the real clock is captured.
//   node sound_output_test.js PAGE_FOLDER
"use strict";

const path = require("path");
const web = require("./browser");

const [pageDir] = process.argv.slice(2).map((arg) => path.resolve(arg));
const kOutputLine = "played by the browser's audio output";

(async () => {
  const result = await web.withServedPage(web.pageFolder(pageDir), (browser, address) =>
    web.playToEnd(browser, address, { program: "sound_probe", audio_capture: "capture.wav", log: "stderr" }, 120),
  );
  const failures = [];
  if (result.exitStatus !== 0) failures.push("the probe ended with " + result.exitStatus + ": " + result.console.join("\n"));
  if (!result.log.some((line) => line.includes(kOutputLine))) failures.push("the log does not say " + JSON.stringify(kOutputLine) + ":\n" + result.log.join("\n"));
  const capture = result.files["capture.wav"];
  if (!capture) {
    failures.push("no capture was written");
  } else {
    const data = capture.indexOf("data");
    const samples = new Int16Array(capture.buffer.slice(capture.byteOffset + data + 8, capture.byteOffset + capture.length));
    let sum = 0;
    for (const sample of samples) sum += sample * sample;
    const rms = Math.sqrt(sum / Math.max(samples.length, 1));
    // The mono sound alone lasts 0.4 s, which the waiting play covers.
    if (samples.length < 2 * 48000 * 0.4) failures.push("the capture holds " + samples.length / 2 + " frames, less than the waiting play's sound");
    if (rms < 1000) failures.push("the capture is nearly silent (RMS " + rms.toFixed(1) + ")");
    console.log(samples.length / 2 + " frames captured on the real clock, RMS " + rms.toFixed(1));
  }
  if (result.errors.length) failures.push("page errors: " + result.errors.join("\n"));
  if (failures.length) web.fail(failures.join("\n"));
  console.log("PASS");
})().catch((error) => web.fail(error.stack || String(error)));
