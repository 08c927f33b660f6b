// Every npm package pinned in package-lock.json runs on the oldest Node.js
// Debian 12 ships: a machine with a newer Node.js of its own would otherwise
// hide a package that needs more.
//
//   node engines_test.mjs PACKAGE-LOCK.json [NODE-VERSION]
import { readFileSync } from "node:fs";
import semver from "semver";

const [lockFile, oldest = "18.19.0"] = process.argv.slice(2);
const lock = JSON.parse(readFileSync(lockFile, "utf8"));
const faults = [];
for (const [where, entry] of Object.entries(lock.packages ?? {})) {
  const name = where === "" ? "the project" : where.replace(/^.*node_modules\//, "") + "@" + entry.version;
  const range = entry.engines?.node;
  if (range !== undefined && !semver.satisfies(oldest, range)) faults.push(`${name} needs Node.js ${range}, not ${oldest}`);
}
if (Object.keys(lock.packages ?? {}).length < 2) faults.push(`${lockFile} lists no packages`);
for (const fault of faults) console.log(fault);
process.exit(faults.length ? 1 : 0);
