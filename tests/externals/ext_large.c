/* A test external of interface version 0 whose table is larger than an
 * engine takes and holds a name longer than it takes, so that the bounds on
 * what a library answers show. Its rows are native but for one UTF-8 row
 * named as the first, which takes that name: every native row is checked
 * for a UTF-8 namesake, in time a long table can afford. */

#include "exec/externals_abi.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#define TS_LARGE_ROWS 70000

static TsExternalV0Row *s_rows = NULL;
static char s_long_name[2001];

static void Handler(char **p_args, int p_count, char **r_result, int *r_pass, int *r_error)
{
    *r_result = NULL;
    *r_pass = 0;
    *r_error = 0;
}

void getXtable(TsExternalV0Callback *p_callbacks, TsExternalV0Release p_engine_release, const char **r_name,
               TsExternalV0Row **r_table, TsExternalV0Release *r_release)
{
    s_rows = calloc(TS_LARGE_ROWS + 1, sizeof *s_rows);
    memset(s_long_name, 'n', sizeof s_long_name - 1);
    for (int i = 0; i < TS_LARGE_ROWS; i++)
    {
        char *t_name = NULL;
        if (i != 1 && i != 2)
        {
            t_name = malloc(16);
            snprintf(t_name, 16, "z%05d", i);
        }
        s_rows[i].name = i == 1 ? s_long_name : i == 2 ? "z00000" : t_name;
        s_rows[i].type = i == 2 ? "c" : "C";
        s_rows[i].handler = Handler;
    }
    s_rows[TS_LARGE_ROWS].name = "";
    s_rows[TS_LARGE_ROWS].type = "";
    *r_name = "ext_large";
    *r_table = s_rows;
    *r_release = NULL;
}
