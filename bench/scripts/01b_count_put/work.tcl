# Counting: ten million passes, each setting x to x + 1.
proc work {} {
    set x 0
    for {set i 1} {$i <= 10000000} {incr i} {
        set x [expr {$x + 1}]
    }
    return $x
}
puts [work]
