/* A shared library that is no external: it exports neither entry point. */

int ts_test_not_an_external(void)
{
    return 1;
}
