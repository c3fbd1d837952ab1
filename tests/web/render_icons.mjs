// Renders the page's icon (platform/web/bundle/icon.svg) into the PNG sizes the web app
// manifest names, in the same headless Chromium as the browser tests. The PNGs are committed;
// run this after changing the SVG:   node tests/web/render_icons.mjs
import fs from 'node:fs';
import path from 'node:path';
import {chromium} from 'playwright-core';
import {findChromium, chromiumArgs} from './chromium.mjs';

const here = path.dirname(new URL(import.meta.url).pathname);
const dir = path.resolve(here, '../../platform/web/bundle');
const svg = fs.readFileSync(path.join(dir, 'icon.svg'), 'utf8');
const executablePath = findChromium();
if (!executablePath) {
  console.error('render_icons: no Chromium on PATH');
  process.exit(1);
}
const browser = await chromium.launch({executablePath, headless: true, args: chromiumArgs()});
try {
  for (const size of [192, 512]) {
    const page = await browser.newPage({viewport: {width: size, height: size}, deviceScaleFactor: 1});
    await page.setContent(`<style>html,body{margin:0;background:transparent}svg{display:block;width:${size}px;height:${size}px}</style>${svg}`);
    const file = path.join(dir, `icon-${size}.png`);
    fs.writeFileSync(file, await page.screenshot({omitBackground: true}));
    console.log(`wrote ${path.relative(process.cwd(), file)}`);
    await page.close();
  }
} finally {
  await browser.close();
}
