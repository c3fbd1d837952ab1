// Renders the page's icon (platform/web/bundle/icon.svg) into the PNG sizes the web app
// manifest names (and its maskable form), in the same headless Chromium as the browser tests. The PNGs are committed;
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
// The maskable icon: the same picture on a sky that fills the square, shrunk into the middle
// circle (80 % of the side) that every launcher's mask keeps.
const inner = svg.replace(/^<svg[^>]*>/, '').replace(/<\/svg>\s*$/, '');
const maskable = '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 512 512"><rect width="512" height="512" fill="#7cc8ef"/>' +
                 `<g transform="translate(256 256) scale(0.74) translate(-256 -256)">${inner}</g></svg>`;
const browser = await chromium.launch({executablePath, headless: true, args: chromiumArgs()});
try {
  for (const [size, name, picture] of [[192, 'icon-192.png', svg], [512, 'icon-512.png', svg], [512, 'icon-maskable-512.png', maskable]]) {
    const page = await browser.newPage({viewport: {width: size, height: size}, deviceScaleFactor: 1});
    await page.setContent(`<style>html,body{margin:0;background:transparent}svg{display:block;width:${size}px;height:${size}px}</style>${picture}`);
    const file = path.join(dir, name);
    fs.writeFileSync(file, await page.screenshot({omitBackground: true}));
    console.log(`wrote ${path.relative(process.cwd(), file)}`);
    await page.close();
  }
} finally {
  await browser.close();
}
