* Writes the first ten Fibonacci numbers as big-endian words at fib_out, then
* parks in a loop at done. Assembled by the build to check the whole road from
* source file to image.
        INCLUDE "layout.inc"

        ORG PROGRAM
start   LDS #STACK_TOP
        LDX #fib_out
        LDD #0
        STD ,X++
        LDD #1
        STD ,X++
        LDB #COUNT-2
.next   PSHS B
        LDD -4,X
        ADDD -2,X
        STD ,X++
        PULS B
        DECB
        BNE .next
done    BRA done

        ORG $1FFE
        FDB start
