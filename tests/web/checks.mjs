// What the browser tests share: their checks (each printed as it is made, and counted), and
// polling the running game through window.puppyday.state().
export const kWaitMs = 45000;

export const tally = {passes: 0, failures: 0};

export function check(ok, what, detail = '') {
  if (ok) {
    tally.passes++;
    console.log(`ok: ${what}`);
  } else {
    tally.failures++;
    console.log(`FAILED: ${what}${detail ? ` (${detail})` : ''}`);
  }
  return ok;
}

/// The game as the page reports it; null before it has started (or while the page navigates).
export async function state(page) {
  return page.evaluate(() => (window.puppyday ? window.puppyday.state() : null)).catch(() => null);
}

/// Polls `read(page)` until `predicate` holds for what it gives; returns that (null on time-out,
/// saying what it waited for and `describe` of the last reading).
export async function pollUntil(page, what, read, predicate, timeoutMs = kWaitMs, describe = JSON.stringify) {
  const until = Date.now() + timeoutMs;
  let last = null;
  while (Date.now() < until) {
    last = await read(page);
    if (last && predicate(last)) return last;
    await page.waitForTimeout(100);
  }
  console.log(`  timed out waiting for ${what}; last seen: ${describe(last)}`);
  return null;
}

/// Polls the game until `predicate(state)` holds; returns the last state (null on time-out).
export async function waitFor(page, what, predicate, timeoutMs = kWaitMs) {
  return pollUntil(page, what, state, predicate, timeoutMs,
                   (last) => JSON.stringify(last && {scene: last.scene, stack: last.stack, frame: last.frame}));
}
