// In a web browser every network export gives its failure value at once
// and the log says why, one line a call; nothing crashes or hangs.
//   node network_test.js PAGE_FOLDER
"use strict";

const web = require("./browser");

const [pageDir] = process.argv.slice(2);
const kLine = "network: not available in a web browser";

(async () => {
  const result = await web.withServedPage(web.pageFolder(pageDir), (browser, address) =>
    web.playToEnd(browser, address, { program: "network_probe", headless: "1", log: "stderr" }, 60),
  );
  if (result.exitStatus !== 0) web.fail("the probe ended with " + result.exitStatus + "\n" + result.log.join("\n"));
  const failures = [];
  if (result.console.length !== 7) failures.push("the probe printed " + result.console.length + " results, not 7");
  for (const line of result.console) {
    const [name, value] = line.split(" ");
    if (value !== "-1") failures.push(name + " gave " + value + ", not -1");
  }
  const lines = result.log.filter((line) => line.includes(kLine));
  if (lines.length !== result.console.length) {
    failures.push(lines.length + " log lines say the network is not available, for " + result.console.length + " calls:\n" + result.log.join("\n"));
  }
  if (failures.length) web.fail(failures.join("\n"));
  console.log(result.console.join("\n"));
  console.log("PASS");
})().catch((error) => web.fail(error.stack || String(error)));
