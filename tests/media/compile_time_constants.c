/*
 * Built as C89, C99 and C++98 with warnings as errors, so that the public
 * header stays plain C that each of them accepts. Run, it checks every
 * compile-time constant against its data export.
 */
#include <stdio.h>
#include <string.h>
#include <tovra_media.h>

/* The symbol table holds this many data exports, besides the functions. */
#define EXPECTED_CONSTANT_COUNT 174

struct constant {
    const char* name;
    long compileTime;
    const int32_t* exported;
};

/* A static initialiser takes the compile-time value. */
#define CONSTANT_ENTRY(name, NAME, value) {#name, TOVRA_MEDIA_##NAME, &dxlib_##name},
static const struct constant constants[] = {TOVRA_MEDIA_CONSTANTS(CONSTANT_ENTRY)};

/* Case labels take them too; two keys with one code would not compile. */
#define KEY_CASE(name, NAME, value) \
    case TOVRA_MEDIA_##NAME:        \
        return #name;
static const char* keyName(long code) {
    switch (code) {
        TOVRA_MEDIA_KEY_CONSTANTS(KEY_CASE)
        default:
            return NULL;
    }
}

int main(void) {
    const size_t count = sizeof constants / sizeof constants[0];
    size_t i;
    int failures = 0;
    for (i = 0; i < count; ++i) {
        const struct constant* constant = &constants[i];
        const char* key = strncmp(constant->name, "key_ctrl_", 9) != 0 && strncmp(constant->name, "key_", 4) == 0
                              ? keyName(*constant->exported)
                              : constant->name;
        if (constant->compileTime != *constant->exported) {
            printf("dxlib_%s is %ld, its compile-time constant %ld\n", constant->name, (long)*constant->exported,
                   constant->compileTime);
            ++failures;
        }
        if (key == NULL || strcmp(key, constant->name) != 0) {
            printf("dxlib_%s (%ld) lands on the case of %s\n", constant->name, (long)*constant->exported,
                   key ? key : "no key");
            ++failures;
        }
    }
    if (count != EXPECTED_CONSTANT_COUNT) {
        printf("%lu data constants listed, %d expected\n", (unsigned long)count, EXPECTED_CONSTANT_COUNT);
        ++failures;
    }
    printf("%lu constants compared, %d faults\n", (unsigned long)count, failures);
    return failures == 0 ? 0 : 1;
}
