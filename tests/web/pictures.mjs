// SPDX-License-Identifier: MIT
// The pictures' file names, by their roles in resources/pictures.txt: the one list the build
// reads too, so no test writes a picture's name again.
import { readFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const list = join(dirname(fileURLToPath(import.meta.url)), '../../resources/pictures.txt');
const files = new Map(readFileSync(list, 'utf8').split('\n')
    .filter((line) => line.trim() && !line.startsWith('#'))
    .map((line) => line.trim().split(/ +/)));

// The file's path under resources/, which is its path in the site too.
export function pictureFile(role) {
    const file = files.get(role);
    if (!file)
        throw new Error(`${list} names no picture ${role}`);
    return file;
}

// The diagram's renditions, of which the page picks one by the screen's density.
export const diagramRenditions = () =>
    Array.from(files).filter(([role]) => /^diagram([0-9]+x)?$/.test(role)).map(([, file]) => file);
