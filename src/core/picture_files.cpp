/*
 * Gives a fixed list of bare file names, without a folder and without looking at the disk. Letter
 * case counts where the file system tells it apart, as in "L1.bmp" and "_FL1.bmp".
 */
#include "picture_files.h"

QStringList pictureFiles()
{
    return {
        "b1.bmp", "b2.bmp", "b3.bmp",
        "L1.bmp", "L2.bmp", "R1.bmp", "R2.bmp",
        "ss1.bmp", "ss2.bmp", "sun.ico", "moon02.ico",
        "fk_1.bmp", "fk_2.bmp", "fk_3.bmp", "fk_4.bmp",
        "fc_1.bmp", "fc_2.bmp", "fc_3.bmp", "fc_4.bmp",
        "fb_1.bmp", "fb_2.bmp", "fb_3.bmp", "fb_4.bmp",
        "e1.bmp", "e2.bmp", "br1.bmp", "br2.bmp",
        "_FL1.bmp", "_FL2.bmp", "_FR1.bmp", "_FR2.bmp",
        "frends1.bmp", "frends2.bmp",
        "d1.bmp", "d2.bmp",
        "m1.bmp", "m2.bmp", "m3.bmp", "m4.bmp", "m5.bmp",
        "W1.bmp", "W2.bmp", "W3.bmp",
    };
}
