/*
 * The resources a program carries inside itself: the table that the
 * program's build generates (tools/program_resources.cmake) and that the
 * platform finds by name in the program's dynamic symbol table. C, so that
 * the generated table is plain data in any program.
 */
#ifndef TOVRA_PROGRAM_RESOURCES_H
#define TOVRA_PROGRAM_RESOURCES_H

#include <stddef.h>

#define TOVRA_PROGRAM_RESOURCES_SYMBOL "tovra_program_resources"

struct tovra_program_icon {
    int id;                    /* the icon's resource id */
    const unsigned char* data; /* a PNG file */
    size_t size;
};

struct tovra_program_resources {
    size_t iconCount;
    const struct tovra_program_icon* icons;
};

#endif
